// Tour records: storing one large polled download, and a search over a large
// record table, each next to the bare database work it cannot go below.
//   1. 49,997 record lines resolved against 10,000 registered cards and
//      stored as one transaction (events let through as the window does),
//      next to a bulk insert of the same rows.
//   2. A search that lists 10,000 of 1,000,000 rows into the records grid,
//      next to ReadAll of the same query.
#include "RegisteredCards.h"
#include "records/RecordGridModel.h"
#include "records/RecordQuery.h"
#include "records/TourRecordStore.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>

using namespace records;

namespace {

constexpr int Registered = 10000;
constexpr int Records = 49997;
constexpr int TableRows = 1000000;
constexpr int RowsPerDay = 10000;

using bench::CardCode;

// Cards 0..9,999 are registered (RegisteredCards.h). A tour: a person card
// now and then, checkpoints, an event card after some of them, and a card
// nobody registered every fiftieth record.
QStringList DownloadLines()
{
    QStringList lines;
    lines.reserve(Records);
    for (int i = 0; i < Records; ++i) {
        int card;
        if (i % 50 == 49)
            card = Registered + i;
        else if (i % 20 == 0)
            card = (i / 20 % 1000) * 10;
        else if (i % 7 == 0)
            card = (i % 1000) * 10 + 1;
        else
            card = (i * 7919 % 1000) * 10 + 2 + i % 8;
        lines << QStringLiteral("2024-05-17 %1:%2:00 ")
                         .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                     + CardCode(card);
    }
    return lines;
}

double Ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void FillTable(const std::shared_ptr<platform::Database>& db)
{
    platform::Transaction tx(db);
    platform::Statement insert = db->prepare(
        QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sblb) VALUES (?, ?, ?, ?, '본관', '순찰내역없음', ?)"));
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 0; i < TableRows; ++i) {
        insert.reset();
        const QDateTime moment = start.addDays(i / RowsPerDay).addSecs(i % RowsPerDay * 8);
        insert.bindAll({CardCode(i % 5000), QStringLiteral("person %1").arg(i % 37), QStringLiteral("place %1").arg(i % 400),
                        moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                        i / RowsPerDay % 3 ? QStringLiteral("0") : QStringLiteral("Gorse시리즈")});
        insert.exec();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("guardtour"));
    const QStringList lines = DownloadLines();

    // 1. Storing.
    TestEnvironment storeEnv;
    auto db = storeEnv.open();
    bench::RegisterCards(db, Registered);
    db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('1A2B', '본관', '0')"));
    KeyedEventTable keyed;
    TourRecordStore store(db, QStringLiteral("0"));
    QElapsedTimer t;
    t.start();
    const StoreOutcome outcome = store.StoreLines(LinePath::Polled, QStringLiteral("1A2B"), lines, keyed, PumpEventsEvery(50));
    const double storeMs = Ms(t);

    const platform::QueryRows rows =
        platform::ReadAll(db, {QStringLiteral("SELECT nh, ry, dd, xjsj, bhsx, sj, sblb FROM gtmain ORDER BY id"), {}});
    TestEnvironment bulkEnv;
    auto bulk = bulkEnv.open();
    // The page cache the store gives its connection.
    bulk->exec(QStringLiteral("PRAGMA cache_size = -16384"));
    t.restart();
    {
        platform::Transaction tx(bulk);
        platform::Statement insert = bulk->prepare(
            QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sblb) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariantList& row : rows.rows) {
            insert.reset();
            insert.bindAll(row);
            insert.exec();
        }
        tx.commit();
    }
    const double bulkMs = Ms(t);
    std::printf("storing a polled download of %d records against %d registered cards: %d rows\n", Records, Registered,
                outcome.storedCount);
    std::printf("  resolved and stored (one transaction): %8.1f ms (goal: 1000 ms)\n", storeMs);
    std::printf("  bulk insert of the same rows:          %8.1f ms\n", bulkMs);
    std::printf("  ratio:                                 %8.2f (goal: 3)\n", storeMs / bulkMs);

    // 2. Searching.
    TestEnvironment searchEnv;
    auto big = searchEnv.open();
    t.restart();
    FillTable(big);
    std::printf("search over %d rows (table filled in %.0f ms)\n", TableRows, Ms(t));
    RecordGridModel grid;
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&grid);
    view.resize(780, 420);
    view.show();
    QCoreApplication::processEvents();

    struct Search {
        const char* name;
        RecordFilters filters;
    };
    RecordFilters oneDay;
    oneDay.time = RecordFilters::Range {QDateTime(QDate(2024, 3, 2), QTime(0, 0)), QDateTime(QDate(2024, 3, 2), QTime(23, 59, 59))};
    RecordFilters placeAndDay = oneDay;
    placeAndDay.place = QStringLiteral("place 7");
    RecordFilters person;
    person.person = QStringLiteral("person 5");
    const Search searches[] = {{"one day of the series (the time filter)", oneDay},
                               {"no filter (the first rows stored)", {}},
                               {"a person over every series", person},
                               {"a place on one day", placeAndDay}};
    for (const Search& search : searches) {
        const platform::SqlQuery query = GridQuery(SearchSelection(search.filters, QStringLiteral("0")));
        // Both timed with the pages the query reads already in the cache.
        platform::ReadAll(big, query);
        t.restart();
        const size_t read = platform::ReadAll(big, query).rows.size();
        const double readMs = Ms(t);
        t.restart();
        const int listed = grid.Fill(big, query, true);
        QCoreApplication::processEvents();
        const double gridMs = Ms(t);
        std::printf("  %-42s %6d rows into the grid %7.1f ms, ReadAll %6zu rows %7.1f ms, ratio %.2f (goals: 300 ms, 3)\n",
                    search.name, listed, gridMs, read, readMs, gridMs / readMs);
    }
    return 0;
}
