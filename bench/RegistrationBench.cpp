// Registration of one large polled download, excluding wire time: 49,997
// record lines (half of them new cards) resolved against 10,000 registered
// cards, as the checkpoint window runs it (events let through per record,
// the log list filled, the list reloaded). Prints the time of the look-ups,
// the inserts, the log list and the whole run.
#include "RegisteredCards.h"
#include "platform/EditableTableModel.h"
#include "program/ProgramState.h"
#include "registration/CardRegistration.h"
#include "registration/LogListModel.h"
#include "registration/RegistrationRules.h"
#include "registration/RegistrationWindowSpec.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <cstdio>

using namespace registration;

namespace {

constexpr int Registered = 10000;
// Even i from 0 to 49,996 give 24,999 known lines, and odd i give 24,998 new ones.
constexpr int Records = 49997;

using bench::CardCode;

// Cards 0..9,999 are registered (persons, events and checkpoints); the
// download alternates a known card and a new one.
QStringList DownloadLines()
{
    QStringList lines;
    lines.reserve(Records);
    for (int i = 0; i < Records; ++i) {
        // A known line takes card (i * 7) % 10,000; for example, i = 2000 gives 14000 % 10000 =
        // 4000. A new line takes 10,000 + i, which is above every registered card and different
        // for each i, so no new code repeats.
        const int card = i % 2 == 0 ? (i * 7) % Registered : Registered + i;
        // The prefix "2024-05-17 09:08:00 " is 20 characters long, which is why the log step takes
        // line.mid(20) as the card code.
        lines << QStringLiteral("2024-05-17 09:08:00 ") + CardCode(card);
    }
    return lines;
}

double Ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // This is set before QApplication is built, so the views can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("guardtour"));
    const QStringList lines = DownloadLines();

    // The parts, each on its own database.
    double lookupMs = 0, insertMs = 0, logMs = 0;
    {
        // The parts run in a block of their own. Their environment and database end before the
        // whole run gets a fresh one holding only the registered cards.
        TestEnvironment env;
        auto db = env.open();
        bench::RegisterCards(db, Registered);
        RegistrationStore store(db, QStringLiteral("0"));
        const CardTexts& texts = CardTextsFor(CardWindow::Checkpoint, DownloadPath::Polled);
        QStringList fresh;
        QElapsedTimer t;
        t.start();
        {
            // The look-ups run inside one transaction.
            platform::Transaction tx(db);
            for (const QString& line : lines) {
                const QString code = CardCodeOfLine(line, CardWindow::Checkpoint);
                bool found = false;
                // A known card stops at its first matching table. A new card goes through every
                // entry of texts.lookups before it counts as fresh.
                for (const FoundTexts& lookup : texts.lookups)
                    if (store.findCard(lookup.table, lookup.column, code)) {
                        found = true;
                        break;
                    }
                if (!found)
                    fresh << code;
            }
            tx.commit();
        }
        lookupMs = Ms(t);
        t.restart();
        {
            platform::Transaction tx(db);
            // Default names are numbered from 1, in the order the new cards were found.
            int n = 1;
            for (const QString& code : fresh)
                store.insertCard(CardTable::Checkpoint, code, DefaultName(texts.defaultName, n++));
            tx.commit();
        }
        insertMs = Ms(t);

        LogListModel log;
        QListView view;
        // Uniform item sizes spare the view from measuring each row.
        view.setUniformItemSizes(true);
        view.setModel(&log);
        view.show();
        t.restart();
        for (const QString& line : lines) {
            log.add(NewCardLog(texts, line.mid(20)));
            // Events are let through after every line, as the window does.
            QCoreApplication::processEvents();
        }
        log.flush();
        // One more pass of events runs after the flush, so the last rows reach the view before the
        // time is read.
        QCoreApplication::processEvents();
        logMs = Ms(t);
    }

    // The whole run as the window does it.
    TestEnvironment env;
    auto db = env.open();
    bench::RegisterCards(db, Registered);
    LogListModel log;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&log);
    view.show();
    RegistrationStore store(db, QStringLiteral("0"));
    QElapsedTimer t;
    t.start();
    const auto result = RegisterDownloadedCards(store, CardWindow::Checkpoint, DownloadPath::Polled, QStringLiteral("00A1"),
                                                lines, log, [] {
                                                    QCoreApplication::processEvents();
                                                    return true;
                                                });
    log.flush();
    // Reloading the checkpoint list is part of the timed run. The grid model is built on the
    // window's list query over gtnhdd.
    platform::GridSource source;
    source.query = ListQuery(SpecFor(WindowKind::Checkpoint), QStringLiteral("0"));
    source.table = QStringLiteral("gtnhdd");
    source.sourceColumns = {"nh", "dd", "azwz", "id"};
    platform::EditableTableModel grid(db, source);
    QCoreApplication::processEvents();
    // This time covers registration, the log flush and the grid reload.
    const double totalMs = Ms(t);

    std::printf("registration of %d records against %d registered cards (%d new)\n", Records, Registered,
                result.newCards);
    std::printf("  look-ups (three tables per new card): %8.1f ms\n", lookupMs);
    std::printf("  inserts:                              %8.1f ms\n", insertMs);
    std::printf("  log list (events let through per record): %8.1f ms\n", logMs);
    std::printf("  whole run as the window does it:      %8.1f ms, %lld log lines (goal: under 2000 ms)\n", totalMs,
                static_cast<long long>(log.rowCount()));
    return 0;
}
