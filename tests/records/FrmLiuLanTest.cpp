// The records window's downloads: what the stream and polled downloads hand
// to it, its busy panel, counter and keys.

#include "link/Delay.h"
#include "platform/Clock.h"
#include "records/FrmLiuLan.h"
#include "shell/MainWindowPort.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using records::FrmLiuLan;

namespace {

// Serial port number written into Program().ComPort and also handed to each simulator through
// useAsPort, so the window's port setting and the simulated reader meet on the same port.
constexpr int Port = 5;

// Reader script for the stream tests: one reader number and two records, written in the short form
// the simulator takes; StreamLines below is the full-form text the window is expected to hand over
// for these two records.
const QString StreamFixture = QStringLiteral(
    "kind stream\nreader 2B01\n"
    "record 05-17 08:00 0000A001\n"
    "record 05-17 08:30 0000A002\n");
// Each expected line adds a year and seconds to its record and widens the card number to twelve
// characters.
const QStringList StreamLines = {QStringLiteral("2024-05-17 08:00:00 00000000A001"),
                                 QStringLiteral("2024-05-17 08:30:00 00000000A002")};

// Counts the events of one kind a widget receives.
struct WidgetWatch : QObject {
    // Installs itself as the widget's event filter at construction, so only events that arrive
    // after the watch is made are counted.
    WidgetWatch(QObject* widget, QEvent::Type type)
        : m_type(type)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        // Returning false lets every event go on to the widget, so watching never changes its
        // behaviour.
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

// Member env is built before the constructor body runs, so the program state it sets up exists
// before the series and port are written into it.
struct Fixture {
    TestEnvironment env;
    explicit Fixture(const QString& series)
    {
        // The series picks the download kind: the stream tests pass a Gorse series name, with or
        // without surrounding spaces, while "0" leads to the polled download.
        Program().CurrentSeries = series;
        Program().ComPort = QString::number(Port);
        // Fixing the clock at 2024-05-17 09:08:15 keeps the bytes sent to the reader and any
        // time-based text the same on every run.
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)); });
    }
    // Looks a key up by object name; it returns null when there is none, and callers use the
    // result without checking.
    static QToolButton* Key(QWidget& w, const char* key) { return w.findChild<QToolButton*>(QString::fromLatin1(key)); }
    static QGroupBox* Busy(QWidget& w) { return w.findChild<QGroupBox*>(QStringLiteral("Frame2")); }
    static QString Text(QWidget& w, const char* label)
    {
        return w.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    // Reads every row of the DownloadedRecords list in display order.
    static QStringList Listed(QWidget& w)
    {
        auto* list = w.findChild<QListWidget*>(QStringLiteral("DownloadedRecords"));
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
};

} // namespace

TEST(RecordsWindow, StreamDownloadHandsOverNumberAndLines)
{
    Fixture f(QStringLiteral(" Gorse시리즈 "));
    ReaderSimulator sim(StreamFixture, {QStringLiteral("--page-gap"), QStringLiteral("30")});
    ASSERT_TRUE(sim.started());
    sim.useAsPort(Port);
    FrmLiuLan window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("순찰기록"));
    EXPECT_EQ(Fixture::Key(window, "a")->text(), QStringLiteral("다운로드"));
    EXPECT_EQ(Fixture::Key(window, "g")->text(), QStringLiteral("돌아가기"));

    // Both watches are installed before the click, so their counts cover only what the download
    // itself causes.
    WidgetWatch busyShown(Fixture::Busy(window), QEvent::Show);
    WidgetWatch keyChanged(Fixture::Key(window, "a"), QEvent::EnabledChange);
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
    // The busy panel is hidden when the start returns, shown by the reader's
    // answer; the header disables the download key until the end.
    EXPECT_FALSE(Fixture::Busy(window)->isVisible());
    EXPECT_EQ(busyShown.count, 0);
    // The stream download ends on its own after the click, so the test polls for up to 5000 ms for
    // the single finished download.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.downloads().size() == 1; }, 5000));
    EXPECT_GE(busyShown.count, 1);
    // Two enabled changes: the key is disabled when the header arrives, then enabled again at the
    // end.
    EXPECT_EQ(keyChanged.count, 2);

    EXPECT_EQ(window.downloads()[0].readerNumber, QStringLiteral("2B01"));
    EXPECT_EQ(window.downloads()[0].lines, StreamLines);
    // The list shows the reader number first, then each record line in order.
    EXPECT_EQ(Fixture::Listed(window), QStringList {"2B01"} + StreamLines);
    EXPECT_FALSE(Fixture::Busy(window)->isVisible());
    EXPECT_TRUE(Fixture::Key(window, "a")->isEnabled());
    EXPECT_EQ(Fixture::Text(window, "Label2"), QStringLiteral(" 다운로드중이오니 잠시만 기다려주세요"));
    EXPECT_TRUE(Fixture::Text(window, "Label3").isEmpty());
    EXPECT_FALSE(window.port().isOpen());
    EXPECT_TRUE(f.env.messages().shown().empty());
    // The first eight bytes the window wrote to the port, as space-separated hex pairs.
    EXPECT_EQ(sim.receivedBytes(8), QStringLiteral("30 30 55 08 09 17 05 24"));
}

TEST(RecordsWindow, ReaderWithoutRecordsSaysSo)
{
    // The header announces no records: whatever the reader number's low byte,
    // the window says "데이터없슴" and keeps nothing.
    for (const QString& reader : {QStringLiteral("1A00"), QStringLiteral("1A2B")}) {
        // A new fixture and simulator for each reader number, so no state carries over from the
        // previous pass.
        Fixture f(QStringLiteral("Gorse시리즈"));
        ReaderSimulator sim(QStringLiteral("kind stream\nreader %1\n").arg(reader));
        ASSERT_TRUE(sim.started());
        sim.useAsPort(Port);
        FrmLiuLan window;
        window.show();
        QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 5000));

        const platform::MessageRequest& box = f.env.messages().shown()[0];
        EXPECT_EQ(box.text, QStringLiteral("데이터없슴"));
        EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("인포메이션")));
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
        EXPECT_TRUE(window.downloads().isEmpty());
        EXPECT_FALSE(Fixture::Busy(window)->isVisible());
        EXPECT_TRUE(Fixture::Key(window, "a")->isEnabled());
        EXPECT_FALSE(window.port().isOpen());
        // Only three bytes are expected here, against eight when records follow.
        EXPECT_EQ(sim.receivedBytes(3), QStringLiteral("30 30 55"));
    }
}

TEST(RecordsWindow, PolledDownloadCountsInLabel3)
{
    Fixture f(QStringLiteral("0"));
    // Called before the simulator is made, so its longer waits apply to this run.
    ReaderSimulator::LengthenWaits();
    ReaderSimulator sim(QStringLiteral("kind contact\nreader 0C0D\n"
                                       "record 05-17 08:00 0000A001\nrecord 05-17 08:30 0000A002\n"));
    ASSERT_TRUE(sim.started());
    sim.useAsPort(Port);
    FrmLiuLan window;
    window.show();
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);

    // Checked straight after the click with no waiting: the polled download has already finished
    // when mouseClick returns.
    ASSERT_EQ(window.downloads().size(), 1);
    EXPECT_EQ(window.downloads()[0].readerNumber, QStringLiteral("0C0D"));
    EXPECT_EQ(window.downloads()[0].lines, StreamLines);
    EXPECT_EQ(Fixture::Text(window, "Label3"), QStringLiteral("2"));
    EXPECT_FALSE(Fixture::Busy(window)->isVisible());
    EXPECT_TRUE(Fixture::Key(window, "a")->isEnabled());
    // The polled download runs on the main window's port, not the window's.
    EXPECT_FALSE(window.port().isOpen());
    // MainWindowPort is shared program state that the polled download used, so it is closed here
    // rather than left open after this test.
    MainWindowPort().close();
}

TEST(RecordsWindow, CloseKeyStopsTheStreamAndKeepsNothing)
{
    Fixture f(QStringLiteral("Gorse시리즈"));
    // A no-op delay makes each wait in the reader link return at once.
    readerlink::SetDelayOverride([](int) {});
    auto owned = std::make_unique<ScriptedSerialPort>();
    // The reference is taken before ownership moves into the window, so the test can still feed
    // the port and check it afterwards.
    ScriptedSerialPort& port = *owned;
    FrmLiuLan window(nullptr, std::move(owned));
    window.show();
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
    // The reader's answer is pushed straight into the scripted port, with no simulator in between.
    port.deliver(QByteArray::fromHex("2B01000010000000") + QByteArray::fromHex("0008170500000001"));
    // A disabled download key shows that the answer was taken as a header and the download is
    // under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Fixture::Key(window, "a")->isEnabled(); }, 5000));

    QTest::mouseClick(Fixture::Key(window, "g"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(port.isOpen());
    // Closing mid-download closes the port and leaves its receive threshold at 0, and nothing that
    // was half received is kept.
    EXPECT_EQ(port.receiveThreshold(), 0);
    EXPECT_TRUE(window.downloads().isEmpty());
    EXPECT_TRUE(f.env.messages().shown().empty());
}
