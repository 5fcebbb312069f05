// The records window: downloads of the contact, RFID and Gorse readers
// stored as tour records and listed, its busy panel, counter and keys, and
// the search.

#include "platform/Clock.h"
#include "program/MainWindowPort.h"
#include "program/ProgramState.h"
#include "records/RecordGridModel.h"
#include "records/RecordsWindow.h"
#include "support/InstantWaits.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using records::RecordsWindow;

namespace {

// Port number the simulator is installed as, and also the one the fixture writes into the
// program's ComPort, so the window opens the simulated reader.
constexpr int Port = 5;

// Reader 2B01 with two records; the first card matches the checkpoint the fixture registers and
// the second is registered nowhere, and the expectations show both codes stored padded to twelve
// characters with zeros.
const QString StreamFixture = QStringLiteral(
    "kind stream\nreader 2B01\n"
    "record 05-17 08:00 0000A001\n"
    "record 05-17 08:30 0000A002\n");

// Counts the events of one kind a widget receives.
struct WidgetWatch : QObject {
    WidgetWatch(QObject* widget, QEvent::Type type)
        : m_type(type)
    {
        // Installing the filter makes every event for the widget pass through eventFilter before
        // the widget sees it.
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        // Returning false lets Qt deliver the event to the widget as usual, so watching never
        // changes what the window does.
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

// Each test gets a fresh database, the program's series and port, a fixed clock and one registered
// checkpoint.
struct Fixture {
    TestEnvironment env;
    // Declared after env, so the database is opened from the environment already constructed,
    // since members are initialised in declaration order.
    std::shared_ptr<platform::Database> db = env.open();

    explicit Fixture(const QString& series)
    {
        program::Program().CurrentSeries = series;
        program::Program().ComPort = QString::number(Port);
        // The fixed day, 2024-05-17, is the day the opening list in the last test treats as today.
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)); });
        // The checkpoint is registered under the Gorse series when the given series trims to it,
        // otherwise under "0"; the first test's " Gorse시리즈 " still trims to Gorse, so its first
        // card resolves to 정문.
        const QString stored = series.trimmed() == program::Series::Gorse ? program::Series::Gorse : QStringLiteral("0");
        db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A001', '정문', ?)"), {stored});
    }
    static QToolButton* Key(QWidget& w, const char* key) { return w.findChild<QToolButton*>(QString::fromLatin1(key)); }
    // Frame2 is the busy panel whose visibility the tests check.
    static QGroupBox* Busy(QWidget& w) { return w.findChild<QGroupBox*>(QStringLiteral("Frame2")); }
    // The tests read the wait text from Label2 and the stored count from Label3.
    static QString Text(QWidget& w, const char* label)
    {
        return w.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    // Card code and place of every listed row.
    static QStringList Listed(RecordsWindow& w)
    {
        records::RecordGridModel& grid = w.grid();
        QStringList rows;
        // Only data rows are read, so the result has one entry per listed record.
        for (int row = 0; row < grid.dataRows(); ++row)
            rows << grid.data(grid.index(row, 2)).toString() + QLatin1Char(' ') + grid.data(grid.index(row, 3)).toString();
        return rows;
    }
    QStringList Stored() const
    {
        QStringList rows;
        // Ordered by id so rows come back in insertion order, each joined as
        // code|place|time|event|series, the form the expected strings use.
        platform::Statement st = db->prepare(QStringLiteral("SELECT nh, dd, xjsj, sj, sblb FROM gtmain ORDER BY id"));
        while (st.step())
            rows << QStringList {st.text(0), st.text(1), st.text(2), st.text(3), st.text(4)}.join(QLatin1Char('|'));
        return rows;
    }
};

} // namespace

TEST(RecordsWindow, StreamDownloadStoresAndListsTheRecords)
{
    // The padded series shows that the stored series and the checkpoint lookup both use the
    // trimmed name.
    Fixture f(QStringLiteral(" Gorse시리즈 "));
    ReaderSimulator sim(StreamFixture, {QStringLiteral("--page-gap"), QStringLiteral("30")});
    ASSERT_TRUE(sim.started());
    sim.useAsPort(Port);
    // Constructed after the simulator has taken the port, so the window's port reaches the
    // simulator.
    RecordsWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("순찰기록"));
    EXPECT_EQ(Fixture::Text(window, "Label2"), QStringLiteral("데이터 다운로드중이오니 잠시만 기다려주세요"));

    WidgetWatch busyShown(Fixture::Busy(window), QEvent::Show);
    // EnabledChange fires on every switch between grey and active, so a count of two is one
    // disable and one re-enable.
    WidgetWatch searchChanged(Fixture::Key(window, "b"), QEvent::EnabledChange);
    // The close key goes grey only while the records are stored.
    WidgetWatch closeChanged(Fixture::Key(window, "g"), QEvent::EnabledChange);
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
    // The busy panel is hidden when the start returns and shown by the
    // reader's answer; from then on only the close key works, until the end.
    EXPECT_FALSE(Fixture::Busy(window)->isVisible());
    // The stream download finishes asynchronously; the wait succeeds once both records are listed
    // and fails after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.grid().dataRows() == 2; }, 5000));
    EXPECT_GE(busyShown.count, 1);
    EXPECT_GE(searchChanged.count, 2);
    EXPECT_EQ(closeChanged.count, 2);

    // The first record resolves to the registered checkpoint with the stream path's no-event text;
    // the second is unregistered and gets the placeholder place and event; both carry the trimmed
    // series.
    const QStringList stored = {"00000000A001|정문|2024-05-17 08:00:00|순찰내역상황발생 없슴|Gorse시리즈",
                                "00000000A002|확인요망 장소|2024-05-17 08:30:00|확인요망|Gorse시리즈"};
    EXPECT_EQ(f.Stored(), stored);
    EXPECT_EQ(window.storedCount(), 2);
    EXPECT_EQ(Fixture::Listed(window), (QStringList {"00000000A001 정문", "00000000A002 확인요망 장소"}));
    // Listing the records also leaves a hand-over query in the program state.
    EXPECT_FALSE(program::Program().HandOverQuery.sql.isEmpty());
    EXPECT_FALSE(Fixture::Busy(window)->isVisible());
    for (const char* key : {"a", "b", "g"})
        EXPECT_TRUE(Fixture::Key(window, key)->isEnabled()) << key;
    EXPECT_EQ(Fixture::Text(window, "Label2"), QStringLiteral(" 다운로드중이오니 잠시만 기다려주세요"));
    EXPECT_FALSE(window.port().isOpen());
    EXPECT_TRUE(f.env.messages().shown().empty());
    // Compares the first eight bytes the reader received, written as hex, with the expected
    // command.
    EXPECT_EQ(sim.receivedBytes(8), QStringLiteral("30 30 55 08 09 17 05 24"));
}

TEST(RecordsWindow, ReaderWithoutRecordsSaysSo)
{
    // The header announces no records: whatever the reader number's low byte,
    // the window says "데이터없슴" and stores nothing.
    for (const QString& reader : {QStringLiteral("1A00"), QStringLiteral("1A2B")}) {
        Fixture f(QStringLiteral("Gorse시리즈"));
        // A header and no record lines.
        ReaderSimulator sim(QStringLiteral("kind stream\nreader %1\n").arg(reader));
        ASSERT_TRUE(sim.started());
        sim.useAsPort(Port);
        RecordsWindow window;
        window.show();
        QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
        // With nothing to list, the test waits for the message box instead of for rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 5000));

        const platform::MessageRequest& box = f.env.messages().shown()[0];
        EXPECT_EQ(box.text, QStringLiteral("데이터없슴"));
        EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("인포메이션")));
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
        EXPECT_TRUE(f.Stored().isEmpty());
        EXPECT_FALSE(Fixture::Busy(window)->isVisible());
        EXPECT_TRUE(Fixture::Key(window, "a")->isEnabled());
        EXPECT_FALSE(window.port().isOpen());
        // Only the first three bytes are compared; they match the start of the command in the
        // first test.
        EXPECT_EQ(sim.receivedBytes(3), QStringLiteral("30 30 55"));
    }
}

TEST(RecordsWindow, PolledDownloadsStoreEachReaderKind)
{
    struct Case {
        const char* kind;
        const char* storedSeries;
        const char* events; // of the two records
    };
    // The RFID reader's key digits name the preinstalled events while the
    // stored series is Fern시리즈; the contact reader has no keys.
    const Case cases[] = {{"contact", "Moss시리즈", "순찰내역없음|확인요망"}, {"rfid", "Fern시리즈", "도난|확인요망"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Fixture f(QStringLiteral("0"));
        // The series in gtsys decides whether key digits name events, while the current series
        // stays "0".
        f.db->exec(QStringLiteral("UPDATE gtsys SET sblb = ?"), {QString::fromUtf8(c.storedSeries)});
        ReaderSimulator::LengthenWaits();
        ReaderSimulator sim(QStringLiteral("kind %1\nreader 0C0D\n"
                                           "record 05-17 08:00 0000A001 3\nrecord 05-17 08:30 0000A002 1\n")
                                .arg(QLatin1String(c.kind)));
        ASSERT_TRUE(sim.started());
        sim.useAsPort(Port);
        RecordsWindow window;
        window.show();
        QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);

        const QStringList events = QString::fromUtf8(c.events).split(QLatin1Char('|'));
        // No wait follows the click: the polled download has stored and listed everything by the
        // time the click returns. With keyed events, key 3 names 도난 for the registered card; the
        // unregistered card gets 확인요망 either way.
        EXPECT_EQ(f.Stored(),
                  (QStringList {QStringLiteral("00000000A001|정문|2024-05-17 08:00:00|%1|0").arg(events[0]),
                                QStringLiteral("00000000A002|확인요망 장소|2024-05-17 08:30:00|%1|0").arg(events[1])}));
        EXPECT_EQ(Fixture::Listed(window).size(), 2);
        // Label3 shows the stored count.
        EXPECT_EQ(Fixture::Text(window, "Label3"), QStringLiteral("2"));
        EXPECT_EQ(Fixture::Text(window, "Label2"), QStringLiteral("다운로드중이오니 잠시만 기다려주세요"));
        EXPECT_FALSE(Fixture::Busy(window)->isVisible());
        EXPECT_TRUE(Fixture::Key(window, "a")->isEnabled());
        // The polled download runs on the main window's port, not the window's.
        EXPECT_FALSE(window.port().isOpen());
        // Closing the main window's port lets the next case open it again.
        program::MainWindowPort().close();
    }
}

TEST(RecordsWindow, RecordsThatNeverCameAreToldAndNotStored)
{
    Fixture f(QStringLiteral("Gorse시리즈"));
    // The simulator cuts the stream short after one record, so only one of the two announced
    // records arrives.
    ReaderSimulator sim(StreamFixture, {QStringLiteral("--short-after"), QStringLiteral("1")});
    ASSERT_TRUE(sim.started());
    sim.useAsPort(Port);
    RecordsWindow window;
    window.show();
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 5000));
    // Only the record that came is stored and listed.
    EXPECT_EQ(f.Stored().size(), 1);
    EXPECT_EQ(Fixture::Listed(window), QStringList {"00000000A001 정문"});
    // The link tells of the records that never came; nothing empty reaches the store.
    EXPECT_EQ(f.env.messages().texts(),
              QStringList {QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: 1건 / 리더기 기록: 2건")});
}

TEST(RecordsWindow, ARefusedDownloadStoresNothingAndSaysSo)
{
    Fixture f(QStringLiteral("Gorse시리즈"));
    // A row stored before the download, which must survive the refusal.
    f.db->exec(QStringLiteral("INSERT INTO gtmain (nh, sblb) VALUES ('earlier', 'Gorse시리즈')"));
    // The trigger aborts only the second record's insert, after the first has already gone in.
    f.db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON gtmain WHEN NEW.nh = '00000000A002' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ReaderSimulator sim(StreamFixture);
    ASSERT_TRUE(sim.started());
    sim.useAsPort(Port);
    RecordsWindow window;
    window.show();
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 5000));
    const platform::MessageRequest& box = f.env.messages().shown()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("기록을 저장하지 못했습니다.")));
    EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("인포메이션")));
    // The first record is gone as well: the download is stored in one transaction and rolled back
    // whole, leaving only the earlier row.
    EXPECT_EQ(f.Stored(), QStringList {"earlier||||Gorse시리즈"});
    EXPECT_EQ(window.storedCount(), 0);
    EXPECT_FALSE(Fixture::Busy(window)->isVisible());
    EXPECT_TRUE(Fixture::Key(window, "a")->isEnabled());
}

TEST(RecordsWindow, CloseKeyStopsTheStreamAndStoresNothing)
{
    Fixture f(QStringLiteral("Gorse시리즈"));
    InstantWaits();
    auto owned = std::make_unique<ScriptedSerialPort>();
    ScriptedSerialPort& port = *owned;
    // The window takes ownership of the scripted port; the reference lets the test feed it bytes
    // and check its state afterwards.
    RecordsWindow window(nullptr, std::move(owned));
    window.show();
    QTest::mouseClick(Fixture::Key(window, "a"), Qt::LeftButton);
    // Feeds a reader header and one record straight into the port, as the reader would send them.
    port.deliver(QByteArray::fromHex("2B01000010000000") + QByteArray::fromHex("0008170500000001"));
    // Waits until the download is under way, which greys the start key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Fixture::Key(window, "a")->isEnabled(); }, 5000));
    EXPECT_FALSE(Fixture::Key(window, "b")->isEnabled());
    EXPECT_TRUE(Fixture::Key(window, "g")->isEnabled());

    QTest::mouseClick(Fixture::Key(window, "g"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // Closing mid-stream still ends the dialog as accepted.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(port.isOpen());
    // Stopping the stream resets the receive threshold to zero.
    EXPECT_EQ(port.receiveThreshold(), 0);
    EXPECT_TRUE(f.Stored().isEmpty());
    EXPECT_TRUE(f.env.messages().shown().empty());
}

TEST(RecordsWindow, OpensOnTodaysRecordsAndSearchesWithTheFilters)
{
    Fixture f(QStringLiteral("0"));
    // Four rows around the fixed day: today at 10:00, exactly midnight after, one second past
    // midnight, and today under another series.
    for (const auto& [nh, time, place, series] :
         {std::tuple {"today", "2024-05-17 10:00:00", "정문", "0"}, {"tomorrow", "2024-05-18 00:00:00", "후문", "0"},
          {"later", "2024-05-18 00:00:01", "정문", "0"}, {"other", "2024-05-17 11:00:00", "정문", "Gorse시리즈"}})
        f.db->exec(QStringLiteral("INSERT INTO gtmain (nh, xjsj, dd, sblb) VALUES (?, ?, ?, ?)"),
                   {QString::fromUtf8(nh), QString::fromUtf8(time), QString::fromUtf8(place), QString::fromUtf8(series)});
    RecordsWindow window;
    window.show();
    // The opening list holds today's rows of the current series up to and including the next
    // midnight; the row one second later and the other series' row are left out.
    EXPECT_EQ(Fixture::Listed(window), (QStringList {"today 정문", "tomorrow 후문"}));
    // The opening search passes four parameters in the hand-over query.
    EXPECT_EQ(program::Program().HandOverQuery.params.size(), 4);

    // Place only: every series.
    window.findChild<QCheckBox*>(QStringLiteral("Check4"))->setChecked(false);
    window.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    auto* places = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_TRUE(places->isEnabled());
    places->setEditText(QStringLiteral("정문"));
    QTest::mouseClick(Fixture::Key(window, "b"), Qt::LeftButton);
    // With only the place filter, rows with place 정문 from every series and day are listed in time
    // order: 10:00 and 11:00 today, then 00:00:01 the next day.
    EXPECT_EQ(Fixture::Listed(window), (QStringList {"today 정문", "other 정문", "later 정문"}));

    // A search that finds nothing: the empty layout, nothing to hand on.
    places->setEditText(QStringLiteral("없는곳"));
    QTest::mouseClick(Fixture::Key(window, "b"), Qt::LeftButton);
    EXPECT_EQ(window.grid().layout(), records::RecordGridModel::Layout::Empty);
    EXPECT_TRUE(program::Program().HandOverQuery.sql.isEmpty());
    // The printable rows are emptied along with the grid.
    EXPECT_TRUE(window.printRows().rows.empty());
}
