// The records window's polled download with the real waits, against a reader
// that answers late and on a machine whose every core is busy: every record
// is stored.

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "program/MainWindowPort.h"
#include "program/ProgramState.h"
#include "records/RecordsWindow.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using records::RecordsWindow;

namespace {

constexpr int Port = 8;
constexpr int Records = 30;

// Keeps every core of the machine spinning while it lives.
class BusyCores {
public:
    BusyCores()
    {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_threads.emplace_back([this] {
                unsigned long spins = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    ++spins;
                m_spins += spins;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> m_stop {false};
    std::atomic<unsigned long> m_spins {0};
    std::vector<std::thread> m_threads;
};

QString ContactFixture()
{
    QString text = QStringLiteral("kind contact\nreader 0C0D\n");
    for (int i = 1; i <= Records; ++i)
        text += QStringLiteral("record 05-17 08:%1 0000B%2\n").arg(i, 2, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0'));
    return text;
}

} // namespace

TEST(RecordsWindowPolledTiming, LateRepliesAndBusyCoresLoseNoRecord)
{
    struct Case {
        const char* name;
        QStringList switches;
        bool busy;
    };
    const Case cases[] = {
        // Each answer comes 35 ms after its request, past the 25 ms wait.
        {"late replies", {QStringLiteral("--reply-delay"), QStringLiteral("35")}, false},
        {"busy cores", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The real waits: no override.
        TestEnvironment env;
        const auto db = env.open();
        program::Program().CurrentSeries = QStringLiteral("0");
        program::Program().ComPort = QString::number(Port);
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)); });
        ReaderSimulator sim(ContactFixture(), c.switches);
        ASSERT_TRUE(sim.started());
        sim.useAsPort(Port);
        RecordsWindow window;
        window.show();
        {
            std::optional<BusyCores> busy;
            if (c.busy)
                busy.emplace();
            // The polled download runs inside the click and stores before it returns.
            QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("a")), Qt::LeftButton);
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gtmain")).toInt(), Records);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(DISTINCT nh) FROM gtmain")).toInt(), Records);
        EXPECT_EQ(window.storedCount(), Records);
        EXPECT_TRUE(env.messages().shown().empty()) << env.messages().texts().join(u'|').toStdString();
        // The clock came back: the download ran to its end.
        EXPECT_FALSE(sim.notes(QStringLiteral("clock set to")).filter(QStringLiteral("clock set to")).isEmpty());
        program::MainWindowPort().close();
    }
}
