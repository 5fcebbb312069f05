// The archive window: its lists, and the upload to the display reader, on
// the simulator and on a scripted port.

#include "ArchiveFixture.h"

#include "display/device/ArchiveWindow.h"
#include "platform/CodePage.h"
#include "support/Eventually.h"
#include "support/ReaderSimulator.h"
#include "support/ScriptedSerialPort.h"
#include "support/WidgetLookup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

using namespace displaydevice;

namespace {

constexpr int Port = 7;

QString LabelText(QWidget& window, const char* name)
{
    return Child<QLabel>(window, name)->text();
}

bool BusyShown(QWidget& window)
{
    return Child<QGroupBox>(window, "Frame3")->isVisible();
}

QStringList Column(QTableWidget* grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, column)->text();
    return texts;
}

// The archive window on the fixture's database, on the simulator's line or
// on a scripted port.
struct ArchiveWindowFixture : ArchiveFixture {
    explicit ArchiveWindowFixture(const QStringList& switches = {})
        : sim(std::make_unique<ReaderSimulator>(QStringLiteral("kind display\nreader 1\n"), switches))
    {
        EXPECT_TRUE(sim->started());
        sim->useAsPort(Port);
        Open(nullptr);
    }
    explicit ArchiveWindowFixture(std::unique_ptr<platform::SerialPort> port) { Open(std::move(port)); }

    void Open(std::unique_ptr<platform::SerialPort> port)
    {
        program::Program().ComPort = QString::number(Port);
        window = std::make_unique<ArchiveWindow>(nullptr, std::move(port));
        window->show();
    }

    // Ticks every plan and person and starts the upload; returns once the
    // window has told its outcome.
    void Upload()
    {
        Child<QCheckBox>(*window, "Check1")->setChecked(true);
        Child<QCheckBox>(*window, "Check2")->setChecked(true);
        Click(*window, "Command1");
        ASSERT_EVENTUALLY(!env.messages().shown().empty(), 10000);
    }

    std::unique_ptr<ReaderSimulator> sim;
    std::unique_ptr<ArchiveWindow> window;
};

// The payload of each dumped frame, by its command code.
struct Dumped {
    QString code;
    QByteArray payload;
};

QList<Dumped> Frames(const QStringList& dump)
{
    QList<Dumped> frames;
    for (const QString& line : dump) {
        const QStringList fields = line.split(' ');
        frames.push_back({fields.value(0), QByteArray::fromHex(fields.value(3).toLatin1())});
    }
    return frames;
}

int Word(const QByteArray& bytes, int at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

QString Text(const QByteArray& field)
{
    QByteArray bytes = field;
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return platform::CodePage("CP949").fromAnsi(bytes);
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

TEST(ArchiveWindow, ListsThePlansPersonsEventsAndThePlacesOfTickedPlans)
{
    ArchiveWindowFixture w;
    auto* plans = Child<QListWidget>(*w.window, "List1");
    ASSERT_EQ(plans->count(), 4);
    EXPECT_EQ(plans->item(0)->text(), "07\t본관");
    EXPECT_EQ(Child<QListWidget>(*w.window, "List3")->item(1)->text(), "0007\tAB");
    // Number and name show side by side within the narrow lists, whole.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    for (const char* name : {"List1", "List3"}) {
        auto* list = Child<QListWidget>(*w.window, name);
        list->doItemsLayout();
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << name;
    }
    EXPECT_EQ(plans->item(2)->toolTip(), "12  ABCDEFGH");
    EXPECT_EQ(LabelText(*w.window, "Label5"), "鑒좆：4");
    EXPECT_EQ(LabelText(*w.window, "Label6"), "鑒좆：");
    EXPECT_EQ(LabelText(*w.window, "Label7"), "鑒좆：2");
    EXPECT_EQ(LabelText(*w.window, "Label8"), "鑒좆：3");
    auto* events = Child<QTableWidget>(*w.window, "DataGrid2");
    EXPECT_EQ(Column(events, 0), (QStringList {"001", "015", "255"}));
    EXPECT_EQ(events->horizontalHeaderItem(1)->text(), "慤숭코휭");
    EXPECT_FALSE(BusyShown(*w.window));

    auto* places = Child<QTableWidget>(*w.window, "DataGrid1");
    plans->item(2)->setCheckState(Qt::Checked); // plan 12: R2 and R1
    EXPECT_EQ(Column(places, 0), (QStringList {"ABC정문경비", "P1", "P2", "P3"}));
    EXPECT_EQ(LabelText(*w.window, "Label6"), "鑒좆：4");
    plans->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(places->rowCount(), 0);
    EXPECT_EQ(LabelText(*w.window, "Label6"), "鑒좆：0");

    auto* all = Child<QCheckBox>(*w.window, "Check2");
    all->setChecked(true);
    auto* persons = Child<QListWidget>(*w.window, "List3");
    EXPECT_EQ(persons->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(persons->item(1)->checkState(), Qt::Checked);
    all->setChecked(false);
    EXPECT_EQ(persons->item(1)->checkState(), Qt::Unchecked);
}

// The whole upload on the simulator: what the reader took, decoded on its
// own, is what the database holds.
TEST(ArchiveWindow, TheReaderGetsWhatTheDatabaseHolds)
{
    ArchiveWindowFixture w;
    w.Upload();
    EXPECT_FALSE(BusyShown(*w.window));
    EXPECT_EQ(w.env.messages().texts(), QStringList {"苟潼냥묘！"});
    EXPECT_EQ(w.env.messages().shown().front().title, "瓊刻");

    // The reader logs the closing frame a moment after the window has told
    // its outcome.
    auto lastCode = [&w] {
        const QList<Dumped> dumped = Frames(w.sim->dumped());
        return dumped.isEmpty() ? QString() : dumped.last().code;
    };
    ASSERT_EVENTUALLY(lastCode() == "AD", 5000);
    const QList<Dumped> frames = Frames(w.sim->dumped());
    QStringList codes;
    for (const Dumped& frame : frames)
        codes << frame.code;
    ASSERT_EQ(codes, (QStringList {"AE", "08", "09", "05", "07", "0C", "06", "03", "AD"}));
    const QByteArray plans = frames[1].payload;
    const QByteArray times = frames[2].payload;
    const QByteArray cards = frames[4].payload;
    const QByteArray names = frames[5].payload;

    // Plans: every plan in list order, its visits a run of the time list
    // whose cards are those of its stops' places.
    const QStringList planNumbers = w.Column("SELECT bh FROM gtjhsz ORDER BY rowid");
    ASSERT_EQ(plans.size(), planNumbers.size() * PlanEntryBytes);
    for (int i = 0; i < planNumbers.size(); ++i) {
        SCOPED_TRACE(planNumbers[i].toStdString());
        const QByteArray entry = plans.mid(i * PlanEntryBytes, PlanEntryBytes);
        EXPECT_EQ(Hex(entry.left(1)), planNumbers[i]);
        EXPECT_EQ(Text(entry.mid(1, 8)), w.Column("SELECT jhmc FROM gtjhsz WHERE bh = ?", {planNumbers[i]}).value(0));
        // Route by route in the order their first line was added, each
        // route's lines by their start, each line's stops in order.
        const QHash<QString, QStringList> visits {
            {"07", {"P1", "P2", "P3", "P1", "P2", "P3"}},
            {"03", {}},
            {"12", {"ABC정문경비", "P1", "P1", "P2", "P3"}},
            {"05", {"P1", "P2", "P3"}},
        };
        ASSERT_TRUE(visits.contains(planNumbers[i]));
        const QStringList stops = visits.value(planNumbers[i]);
        ASSERT_EQ(Word(entry, 11), stops.size());
        const int warning = w.Column("SELECT tssj FROM gtjhsz WHERE bh = ?", {planNumbers[i]}).value(0).toInt();
        for (int v = 0; v < stops.size(); ++v) {
            const QByteArray visit = times.mid((Word(entry, 9) + v) * CheckpointTimeEntryBytes, CheckpointTimeEntryBytes);
            EXPECT_EQ(w.Column("SELECT dd FROM gtnhdd WHERE upper(trim(nh)) = ? AND sblb = ?",
                               {Hex(visit.left(3)), program::Series::Thorn}).value(0),
                      stops[v]);
            const QTime due = QTime::fromString(Hex(visit.mid(3, 2)), "HHmm");
            EXPECT_EQ(due.addSecs(-60 * warning), QTime::fromString(Hex(visit.mid(5, 2)), "HHmm"));
        }
    }

    // Persons and events as listed, numbers and names.
    const QByteArray persons = frames[3].payload;
    const QStringList personNumbers = w.Column("SELECT bh FROM gtnhry WHERE sblb = ? ORDER BY id", {program::Series::Thorn});
    ASSERT_EQ(persons.size(), personNumbers.size() * PersonEntryBytes);
    for (int i = 0; i < personNumbers.size(); ++i) {
        EXPECT_EQ(Hex(persons.mid(i * PersonEntryBytes, 2)), personNumbers[i]);
        EXPECT_EQ(Text(persons.mid(i * PersonEntryBytes + 2, 8)),
                  w.Column("SELECT ry FROM gtnhry WHERE bh = ?", {personNumbers[i]}).value(0));
    }
    const QByteArray events = frames[6].payload;
    const QStringList eventNumbers = w.Column("SELECT bh FROM gtsjsz WHERE sblb = ? ORDER BY id", {program::Series::Thorn});
    ASSERT_EQ(events.size(), eventNumbers.size() * EventEntryBytes);
    for (int i = 0; i < eventNumbers.size(); ++i) {
        EXPECT_EQ(quint8(events[i * EventEntryBytes]), eventNumbers[i].toInt());
        EXPECT_EQ(Text(events.mid(i * EventEntryBytes + 1, 15)),
                  w.Column("SELECT sj FROM gtsjsz WHERE bh = ?", {eventNumbers[i]}).value(0));
    }

    // Card and name entries pair up: each card is registered for the place
    // whose name (cut to 8 bytes) stands beside it.
    const int checkpoints = static_cast<int>(cards.size() / CardEntryBytes);
    ASSERT_EQ(names.size(), checkpoints * CheckpointNameEntryBytes);
    for (int i = 0; i < checkpoints; ++i) {
        const QString place = w.Column("SELECT dd FROM gtnhdd WHERE upper(trim(nh)) = ? AND sblb = ?",
                                       {Hex(cards.mid(i * CardEntryBytes, 3)), program::Series::Thorn}).value(0);
        EXPECT_TRUE(place.startsWith(Text(names.mid(i * CheckpointNameEntryBytes, 8)))) << place.toStdString();
    }

    const QByteArray summary = frames[7].payload;
    EXPECT_EQ(Hex(summary), QStringLiteral("%1%2%3%4").arg(personNumbers.size(), 2, 16, QLatin1Char('0'))
                                .arg(eventNumbers.size(), 2, 16, QLatin1Char('0'))
                                .arg(checkpoints, 4, 16, QLatin1Char('0'))
                                .arg(planNumbers.size(), 2, 16, QLatin1Char('0'))
                                .toUpper()
                                + "3C");
}

// Each series refused by the reader stops the upload with its own notice;
// nothing goes out after the refused packet.
TEST(ArchiveWindow, EachRefusedSeriesIsToldAndEndsTheUpload)
{
    const char* const notices[] = {
        "셕뺍코휭苟潼呵겨,路桿맡꾸鱗！", "畿쇱듐珂쇌苟潼呵겨,路桿맡꾸鱗！", "훙逃苟潼呵겨,路桿맡꾸鱗！",
        "뒈듐엥뵀苟潼呵겨,路桿맡꾸鱗！", "뒈듐츰냔苟潼呵겨,路桿맡꾸鱗！", "慤숭苟潼呵겨,路桿맡꾸鱗！",
        "꽝鑒苟潼呵겨,路桿맡꾸鱗！",
    };
    // Frame 1 is the handshake; the seven series follow with one packet each.
    for (int frame = 2; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        ArchiveWindowFixture w({"--refuse", QString::number(frame)});
        w.Upload();
        QTest::qWait(50);
        EXPECT_EQ(w.env.messages().texts(), QStringList {QString::fromUtf8(notices[frame - 2])});
        EXPECT_EQ(w.sim->dumped().size(), frame);
        EXPECT_FALSE(BusyShown(*w.window));
        EXPECT_TRUE(Child<QPushButton>(*w.window, "Command1")->isEnabled());
    }
}

// "써監繫祇" in mid-transfer stops it and hides the busy panel; a new start
// begins again with the handshake.
TEST(ArchiveWindow, EndingTheCommunicationStopsTheUpload)
{
    auto owned = std::make_unique<ScriptedSerialPort>();
    ScriptedSerialPort* port = owned.get();
    ArchiveWindowFixture w(std::move(owned));
    Child<QCheckBox>(*w.window, "Check1")->setChecked(true);
    Child<QCheckBox>(*w.window, "Check2")->setChecked(true);
    Click(*w.window, "Command1");
    EXPECT_TRUE(BusyShown(*w.window));
    EXPECT_TRUE(Child<QPushButton>(*w.window, "Command1")->isEnabled());
    port->deliver(QByteArray(265, '\0'));
    ASSERT_EVENTUALLY_EQ(port->writes().size(), 3, 5000);

    Click(*w.window, "Command2");
    EXPECT_FALSE(BusyShown(*w.window));
    EXPECT_EQ(port->writes().back(), QByteArray::fromHex("AD52000000010000AE"));
    port->deliver(QByteArray(1, '\0'));
    QTest::qWait(20);
    EXPECT_EQ(port->writes().size(), 4);
    EXPECT_TRUE(w.env.messages().shown().empty());

    Click(*w.window, "Command1");
    EXPECT_TRUE(BusyShown(*w.window));
    EXPECT_EQ(port->writes().back(), QByteArray::fromHex("AE5100040001000000000000B3"));
}

// An upload that cannot begin says why, sends nothing and leaves the window
// as it was.
TEST(ArchiveWindow, AnUploadThatCannotBeginIsTold)
{
    struct Case {
        const char* what;
        bool openable;
        bool tickPersons;
        const char* told;
        const char* eventNumber = nullptr; // an event added to the series
    };
    const Case cases[] = {
        {"no person ticked", true, false, "인원"},
        {"port that cannot be opened", false, true, "COM7 포트를 열 수 없습니다."},
        // Named at once: the question about events above 255 is not asked.
        {"event number that is no number", true, true, "사건 번호 \"00x\"", "00x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<ScriptedSerialPort>();
        ScriptedSerialPort* port = owned.get();
        port->setOpenable(c.openable);
        ArchiveWindowFixture w(std::move(owned));
        if (c.eventNumber)
            w.Event(QString::fromUtf8(c.eventNumber), QStringLiteral("Odd"));
        Child<QCheckBox>(*w.window, "Check1")->setChecked(true);
        Child<QCheckBox>(*w.window, "Check2")->setChecked(c.tickPersons);
        Click(*w.window, "Command1");
        EXPECT_TRUE(port->writes().isEmpty());
        ASSERT_EQ(w.env.messages().texts().size(), 1);
        EXPECT_TRUE(w.env.messages().texts()[0].contains(QString::fromUtf8(c.told))) << w.env.messages().texts()[0].toStdString();
        EXPECT_FALSE(BusyShown(*w.window));
        EXPECT_TRUE(Child<QPushButton>(*w.window, "Command1")->isEnabled());
    }
}

// 300 events: before anything goes out the user is told that those above
// 255 stay behind. No sends nothing; yes sends the 255 others.
TEST(ArchiveWindow, EventsAbove255AreNamedAndTheUserChoosesToGoOn)
{
    for (const platform::MsgAnswer answer : {platform::MsgAnswer::No, platform::MsgAnswer::Yes}) {
        const bool goOn = answer == platform::MsgAnswer::Yes;
        SCOPED_TRACE(goOn ? "yes" : "no");
        ArchiveWindowFixture w;
        w.db->exec("DELETE FROM gtsjsz");
        {
            platform::Transaction tx(w.db);
            for (int n = 1; n <= 300; ++n)
                w.Event(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("E%1").arg(n));
            tx.commit();
        }
        w.env.messages().setNextAnswer(answer);
        w.Upload();
        const auto& question = w.env.messages().shown().front();
        EXPECT_TRUE(question.text.startsWith(QStringLiteral("사건 45개는 리더기에 보내지 않습니다: 256, 257,")))
            << question.text.toStdString();
        EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(question.title, std::optional<QString>(QStringLiteral("瓊刻")));
        if (!goOn) {
            QTest::qWait(100);
            EXPECT_TRUE(w.sim->dumped().isEmpty());
            EXPECT_EQ(w.env.messages().shown().size(), 1u);
            EXPECT_FALSE(BusyShown(*w.window));
            continue;
        }
        ASSERT_EVENTUALLY_EQ(w.env.messages().texts().size(), 2, 20000);
        EXPECT_EQ(w.env.messages().texts().last(), QStringLiteral("苟潼냥묘！"));
        QByteArray events;
        QByteArray summary;
        for (const Dumped& frame : Frames(w.sim->dumped())) {
            if (frame.code == "06")
                events += frame.payload;
            if (frame.code == "03")
                summary = frame.payload;
        }
        ASSERT_EQ(events.size(), 255 * EventEntryBytes);
        EXPECT_EQ(quint8(events[254 * EventEntryBytes]), 255);
        EXPECT_EQ(Text(events.mid(254 * EventEntryBytes + 1, 15)), QStringLiteral("E255"));
        EXPECT_EQ(quint8(summary[1]), 255);
    }
}
