/*
 * Tests SettingsWindow and SettingsStore: loading gtsys and gtlogin into the form, saving with
 * trimmed text, hashed passwords and the port rule, inserting missing rows, and writing nothing
 * when a save fails. A second group runs the display-reader series' set-up keys against
 * ReaderSimulator on a pseudo-terminal. Those tests compare the frames the reader dumped, the
 * replies shown in the text boxes and the message boxes raised. ScriptedSerialPort is injected
 * where only the calls on the port matter: it logs settings, number, open and threshold calls and
 * keeps every write. Program() state such as CurrentSeries and ComPort is global, so each test
 * sets the parts it depends on.
 */
#include "display/device/FontLibrary.h"
#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "program/ProgramState.h"
#include "shell/SettingsStore.h"
#include "shell/SettingsWindow.h"
#include "support/Eventually.h"
#include "support/Files.h"
#include "support/ReaderSimulator.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"
#include "support/WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the stored psw hash of one role; tests compare hashes or use VerifyPassword, never the
// plain text.
QString Password(const std::shared_ptr<platform::Database>& db, const QString& role)
{
    return db->scalar("SELECT psw FROM gtlogin WHERE name = ?", {role}).toString();
}

} // namespace

TEST(Settings, WindowShowsStoredValuesButNoPassword)
{
    TestEnvironment env;
    // "1.0" is on for the main window too; a save must not turn it off.
    env.open()->exec("UPDATE gtsys SET gsmc = ' 한빛 경비 ', ckh = 'COM5', dzdt = '1.0', yxjhgn = '0', "
                     "wxjhgn = ' 1', dtjhgn = ''");
    env.open()->exec("UPDATE gtlogin SET psw = ?", {platform::HashPassword("secret")});
    program::Program().CurrentSeries = program::Series::Polled;
    // A null parent and a scripted port, so construction opens no real device.
    SettingsWindow window(nullptr, std::make_unique<ScriptedSerialPort>());

    EXPECT_EQ(window.windowTitle(), "시스템설정");
    // The stored company name has spaces at both ends; the loaded text is trimmed.
    EXPECT_EQ(Child<QLineEdit>(window, "Text1")->text(), "한빛 경비");
    auto* port = Child<QComboBox>(window, "Combo1");
    EXPECT_EQ(port->currentText(), "COM5");
    // The port list is fixed at twelve entries, COM1 to COM12 in order.
    ASSERT_EQ(port->count(), 12);
    EXPECT_EQ(port->itemText(0), "COM1");
    EXPECT_EQ(port->itemText(11), "COM12");
    // With dzdt '1.0', yxjhgn '0', wxjhgn ' 1' and dtjhgn empty, the boxes read on, off, on, off:
    // '1.0' and a space-padded ' 1' both count as on, and empty counts as off.
    const bool switches[4] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Child<QCheckBox>(window, QStringLiteral("Check%1").arg(i + 1).toLatin1())->isChecked(), switches[i]);
    // The stored hashes are never shown; all three password fields start empty and masked.
    for (const char* field : {"Text3", "Text4", "Text5"}) {
        EXPECT_TRUE(Child<QLineEdit>(window, field)->text().isEmpty());
        EXPECT_EQ(Child<QLineEdit>(window, field)->echoMode(), QLineEdit::Password);
    }
    // For the Polled series both group boxes are hidden, and the progress bar stays hidden until a
    // font transfer starts.
    EXPECT_TRUE(Child<QGroupBox>(window, "Frame3")->isHidden());
    EXPECT_TRUE(Child<QProgressBar>(window, "ProgressBar1")->isHidden());
    EXPECT_TRUE(Child<QGroupBox>(window, "Frame4")->isHidden());
}

// The port text is stored as typed; the port in force follows the one rule of
// the main window: the last of the numbers 1 to 12 found in the text.
TEST(Settings, SaveStoresPortSwitchesAndOnlyTypedPasswordsAsHashes)
{
    struct Case {
        const char* typed;
        const char* stored;
        const char* comPort;
    };
    // A text without a number is still stored as typed, but ComPort keeps its previous value 7; "
    // COM12 " is stored trimmed.
    const Case cases[] = {{"COM3", "COM3", "3"}, {" COM12 ", "COM12", "12"}, {"3", "3", "3"}, {"포트", "포트", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestEnvironment env;
        // The middle role's hash is read before the save to prove that an empty field leaves it
        // unchanged.
        const QString middle = Password(env.open(), "중간관리자");
        program::Program().ComPort = "7";
        SettingsWindow window(nullptr, std::make_unique<ScriptedSerialPort>());
        Child<QComboBox>(window, "Combo1")->setCurrentText(QString::fromUtf8(c.typed));
        Child<QLineEdit>(window, "Text1")->setText("  새 회사  ");
        Child<QCheckBox>(window, "Check1")->setChecked(false);
        Child<QCheckBox>(window, "Check4")->setChecked(true);
        // Only the outer spaces are trimmed from a typed password; the hash must verify against
        // "top secret".
        Child<QLineEdit>(window, "Text3")->setText(" top secret ");
        Click(window, "Command1");

        EXPECT_EQ(env.messages().texts(), QStringList{"설정이 저장되였음"});
        EXPECT_EQ(env.messages().shown()[0].title, "인포메이션");
        EXPECT_EQ(program::Program().ComPort, QString::fromUtf8(c.comPort));
        auto db = env.open();
        auto row = db->prepare("SELECT gsmc, ckh, dzdt, dtjhgn FROM gtsys");
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(0), "새 회사");
        EXPECT_EQ(row.text(1), QString::fromUtf8(c.stored));
        // Check1 turned off is stored as "0" in dzdt and Check4 turned on as "1" in dtjhgn.
        EXPECT_EQ(row.text(2), "0");
        EXPECT_EQ(row.text(3), "1");
        // The save updates the existing row rather than adding a second one.
        EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1);
        const QString top = Password(db, "최고관리자");
        EXPECT_FALSE(top.contains("secret"));
        EXPECT_TRUE(platform::VerifyPassword(top, "top secret"));
        EXPECT_EQ(Password(db, "중간관리자"), middle) << "an empty field keeps the password";
        // After the save the typed password is cleared from its field.
        EXPECT_TRUE(Child<QLineEdit>(window, "Text3")->text().isEmpty());
    }
}

TEST(Settings, MissingRowsAreInserted)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("DELETE FROM gtsys");
    // Only the top role's login row is left, so the save has to create the other two.
    db->exec("DELETE FROM gtlogin WHERE name <> '최고관리자'");
    const QString top = Password(db, "최고관리자");
    SettingsStore store(db);
    // Load on an empty gtsys gives a form with empty values rather than failing.
    SettingsForm form = store.Load(program::Series::Polled);
    EXPECT_TRUE(form.companyName.isEmpty());
    form.companyName = "O'Neil's";
    // Passwords are in role order top, middle, general; the empty top entry keeps its hash, while
    // the general role's new row gets the hash of an empty password.
    form.passwords = {"", "mid", ""};
    store.Save(form, program::Series::Polled);

    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1);
    // The insert path strips apostrophes from the name; the later update path keeps them.
    EXPECT_EQ(db->scalar("SELECT gsmc FROM gtsys").toString(), "ONeils") << "the first save drops apostrophes";
    EXPECT_EQ(Password(db, "최고관리자"), top);
    EXPECT_TRUE(platform::VerifyPassword(Password(db, "중간관리자"), "mid"));
    EXPECT_TRUE(platform::VerifyPassword(Password(db, "일반관리자"), ""));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);

    // The second save finds both tables complete and takes the update path, so the row counts stay
    // at 1 and 3.
    store.Save(form, program::Series::Polled);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT gsmc FROM gtsys").toString(), "O'Neil's");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);
}

TEST(Settings, MachineInformationBelongsToTheDisplayReaderSeries)
{
    struct Case {
        QString series;
        QString stored;
        QString loaded1, loaded2;
        QString typed1, typed2;
        QString saved;
    };
    // zwjm holds two lines joined by '|'. Load splits and trims them, and text with no '|' goes to
    // the second line. Save trims each line and joins them. If both lines are empty the stored
    // value is left alone. For Gorse the frame is hidden and the stored value is neither loaded
    // nor changed.
    const Case cases[] = {
        {program::Series::Thorn, " 본관 | 2층 ", "본관", "2층", " 별관 ", "", "별관|"},
        {program::Series::Thorn, "한 줄", "", "한 줄", "", " 둘째 ", "|둘째"},
        {program::Series::Thorn, "", "", "", " ", " ", ""}, // both lines empty: left alone
        {program::Series::Gorse, "본관|2층", "", "", "별관", "3층", "본관|2층"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.series + " " + c.stored).toStdString());
        TestEnvironment env;
        env.open()->exec("UPDATE gtsys SET zwjm = ?", {c.stored});
        program::Program().CurrentSeries = c.series;
        SettingsWindow window(nullptr, std::make_unique<ScriptedSerialPort>());
        EXPECT_EQ(Child<QGroupBox>(window, "Frame4")->isHidden(), c.series != program::Series::Thorn);
        // The title is compared by its exact code points.
        EXPECT_EQ(Child<QGroupBox>(window, "Frame4")->title(), QStringLiteral("\u757F\uC1F1\uD3EC\uE047\u96F6"));
        auto* line1 = Child<QLineEdit>(window, "Text10");
        auto* line2 = Child<QLineEdit>(window, "Text11");
        EXPECT_EQ(line1->text(), c.loaded1);
        EXPECT_EQ(line2->text(), c.loaded2);
        line1->setText(c.typed1);
        line2->setText(c.typed2);
        Click(window, "Command1");
        EXPECT_EQ(env.open()->scalar("SELECT zwjm FROM gtsys").toString(), c.saved);
    }
}

TEST(Settings, AFailedSaveWritesNothingAndSaysSo)
{
    TestEnvironment env;
    program::Program().ComPort = "2";
    // The window is built before the table is renamed, so loading succeeds and only the save meets
    // the missing table.
    SettingsWindow window(nullptr, std::make_unique<ScriptedSerialPort>());
    env.open()->exec("ALTER TABLE gtlogin RENAME TO gtlogin_gone");
    Child<QLineEdit>(window, "Text1")->setText("바뀐 회사");
    Child<QComboBox>(window, "Combo1")->setCurrentText("COM9");
    Click(window, "Command1");

    ASSERT_EQ(env.messages().shown().size(), 1u);
    EXPECT_NE(env.messages().texts()[0], "설정이 저장되였음");
    // The gtsys row keeps its empty name even though only gtlogin was broken, so neither table's
    // change survives a failed save.
    EXPECT_EQ(env.open()->scalar("SELECT gsmc FROM gtsys").toString(), "");
    // The port in force changes only after a save succeeds.
    EXPECT_EQ(program::Program().ComPort, "2");
}

// The window opens its own port at 57600 baud on the port in force, and its
// close button ends the display reader's session whatever the series.
TEST(Settings, OpensItsPortAndClosingEndsTheReaderSession)
{
    // Series that have no reader frame are included, because the port is opened and closed the
    // same way for every series.
    for (const QString& series : {program::Series::Polled, program::Series::Gorse, program::Series::Thorn}) {
        SCOPED_TRACE(series.toStdString());
        TestEnvironment env;
        program::Program().CurrentSeries = series;
        program::Program().ComPort = "5";
        auto owned = std::make_unique<ScriptedSerialPort>();
        ScriptedSerialPort* port = owned.get();
        SettingsWindow window(nullptr, std::move(owned));
        // Order matters: the port is configured and numbered before it is opened; ComPort "5"
        // shows up as "number 5".
        EXPECT_EQ(port->log(), (QStringList{"settings 57600,n,8,1", "number 5", "open"}));
        EXPECT_TRUE(port->isOpen());

        window.show();
        // Escape is swallowed, so the window stays open.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible()) << "only its own button closes it";
        // The log is cleared so that only the close key's calls are checked.
        port->clearLog();
        Click(window, "Command3");
        // The close key sends this one frame, compared whole, sets the threshold to 0, closes the
        // port and accepts the dialog.
        EXPECT_EQ(port->writes(), QList<QByteArray>{QByteArray::fromHex("AD52000000010000AE")});
        EXPECT_TRUE(port->log().contains("threshold 0"));
        EXPECT_FALSE(port->isOpen());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
}

TEST(Settings, WindowWorksWithoutItsPort)
{
    TestEnvironment env;
    auto owned = std::make_unique<ScriptedSerialPort>();
    // The port refuses to open; saving and closing must still work without it.
    owned->setOpenable(false);
    SettingsWindow window(nullptr, std::move(owned));
    window.show();
    Click(window, "Command1");
    EXPECT_EQ(env.messages().texts(), QStringList{"설정이 저장되였음"});
    Click(window, "Command3");
    EXPECT_FALSE(window.isVisible());
}

// The display reader's set-up keys against the reader simulator on a
// pseudo-terminal: every frame as the reader took it (its dump), every reply
// shown and every notice.

namespace {

// The number the simulator's line is registered under; it is also written to ComPort so the window
// opens that line.
constexpr int Port = 6;

// The simulator's script: a display reader, its number, its clock (read back after the font
// transfer) and three records, which Command8 reports as a count of 3.
const QString Fixture = QStringLiteral(
    "kind display\n"
    "reader 1234\n"
    "clock 2024-05-17 09:08:30\n"
    "record 2024-05-17 09:08 A1B2C3\n"
    "record 2024-05-17 09:15 A1B2C4\n"
    "record 2024-05-17 09:20 A1B2C5\n");

QLineEdit* Box(QWidget& window, const char* name)
{
    return Child<QLineEdit>(window, name);
}

// The settings window of the display-reader series on the simulator's line.
struct ReaderWindow {
    // env is declared first, so the TestEnvironment is built before the simulator and the window
    // and destroyed after them.
    explicit ReaderWindow(const QStringList& switches = {})
        : sim(Fixture, switches)
    {
        EXPECT_TRUE(sim.started());
        sim.useAsPort(Port);
        program::Program().CurrentSeries = program::Series::Thorn;
        program::Program().ComPort = QString::number(Port);
        // No port is passed, so the window opens its own port on ComPort.
        window = std::make_unique<SettingsWindow>(nullptr);
        window->show();
    }

    // Presses the key and waits until the reader has taken `frames` frames
    // and `notices` message boxes have been shown in all.
    QStringList Press(const char* key, int frames, size_t notices = 0)
    {
        Click(*window, key);
        // On timeout the wait returns whatever was dumped so far, and the caller's checks then
        // report the shortfall.
        const QDeadlineTimer deadline(10000);
        while ((sim.dumped().size() < frames || env.messages().shown().size() < notices) && !deadline.hasExpired())
            QTest::qWait(5);
        return sim.dumped();
    }

    TestEnvironment env;
    ReaderSimulator sim;
    std::unique_ptr<SettingsWindow> window;
};

// Runs the event loop until done() holds or ms have passed. Unlike qWaitFor,
// which sleeps between its looks, the loop answers each reply at once, as
// the program's own loop does: a font transfer is a thousand of them.
bool RunUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // done() is checked before the loop starts, so a condition that already holds returns at once.
    if (!done())
        loop.exec();
    return done();
}

// Each dump line is split on spaces into code and fields; the hex in the fourth field of every
// line whose first field equals code is appended in order, and a line with no fourth field adds
// nothing.
QByteArray DumpedPayloads(const QStringList& lines, const QString& code)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ');
        if (fields.value(0) == code)
            bytes += QByteArray::fromHex(fields.value(3).toLatin1());
    }
    return bytes;
}

// A fixed seed makes the bytes the same on every run, and bits 16 to 23 of each step become a
// byte, so a misplaced packet shows as a content mismatch.
QByteArray FontFile(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 16);
    }
    return bytes;
}

} // namespace

TEST(ReaderSetupWindow, EachKeySendsItsFrameAndShowsTheReply)
{
    ReaderWindow w;
    // The clock is fixed for the one press and put back at once, so the frame's time field is
    // known.
    platform::SetClock([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)); });
    QStringList dump = w.Press("Command4", 1, 1);
    platform::SetClock({});
    EXPECT_EQ(dump.value(0), "01 0001 0000 26123123595904");
    // The reader's clock was set by the frame before.
    w.Press("Command5", 2);
    ASSERT_EVENTUALLY_EQ(Box(*w.window, "Text6")->text(), QString("26-12-31 23:59:59"), 5000);

    Box(*w.window, "Text7")->setText(" 가나다라마 ");
    // The trimmed text has five characters, but the frame carries eight bytes, two per character,
    // so only four are sent; Command7 then reads those four back.
    dump = w.Press("Command6", 3, 2);
    EXPECT_EQ(dump.value(2), "02 0001 0000 B0A1B3AAB4D9B6F3");
    Box(*w.window, "Text8")->setText("old");
    w.Press("Command7", 4);
    ASSERT_EVENTUALLY_EQ(Box(*w.window, "Text8")->text(), QString("가나다라"), 5000);

    w.Press("Command8", 5);
    // Text9 shows the reader's record count, three in the script.
    ASSERT_EVENTUALLY_EQ(Box(*w.window, "Text9")->text(), QString("3"), 5000);

    Box(*w.window, "Text10")->setText("AB");
    Box(*w.window, "Text11")->setText("");
    dump = w.Press("Command10", 6, 3);
    // An empty second line still takes its place in the frame, and the stored zwjm keeps the '|'
    // separator.
    EXPECT_EQ(dump.value(5), "0E 0001 0000 00000000000041420000000000000000000000000000000000000000");
    EXPECT_EQ(w.env.open()->scalar("SELECT zwjm FROM gtsys").toString(), "AB|");

    dump = w.Press("Command9", 7);
    EXPECT_EQ(dump.value(6), "AD 0001 0000");
    // Frames 2 to 5 show that each read key sends a frame of its own code with no payload.
    EXPECT_EQ(dump.mid(1, 4), (QStringList {"A1 0001 0000", "02 0001 0000 B0A1B3AAB4D9B6F3", "A3 0001 0000",
                                            "AB 0001 0000"}));

    // The three write notices and their titles are compared exactly as stored text.
    EXPECT_EQ(w.env.messages().texts(), (QStringList {"珂쇌叫攣供귄！", "샙포긍뵀苟潼냥묘！", "샙포斤口苟潼냥묘！"}));
    for (const auto& shown : w.env.messages().shown())
        EXPECT_EQ(shown.title, "瓊刻");
    // Every read reply was acknowledged.
    EXPECT_EQ(w.sim.notes().count("host ack"), 3);
}

// A reader that refuses a write, or answers it with more than its one byte,
// gets the failure notice of that write.
TEST(ReaderSetupWindow, ARefusedWriteShowsItsFailure)
{
    struct Case {
        const char* key;
        const char* switchName;
        const char* notice;
    };
    const Case cases[] = {
        {"Command4", "--refuse", "珂쇌叫攣呵겨！"},
        {"Command6", "--refuse", "샙포긍뵀苟潼呵겨！"},
        {"Command10", "--refuse", "샙포斤口苟潼呵겨！"},
        {"Command6", "--extra-byte", "샙포긍뵀苟潼呵겨！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.switchName);
        // The switch and its argument are passed to the simulator, which applies the fault to
        // frame 1, the key's only frame.
        ReaderWindow w({QString::fromLatin1(c.switchName), "1"});
        w.Press(c.key, 1, 1);
        // The extra wait lets any second notice arrive, so a count of exactly one is meaningful.
        QTest::qWait(50);
        EXPECT_EQ(w.env.messages().texts(), QStringList {QString::fromUtf8(c.notice)});
    }
}

TEST(ReaderSetupWindow, TheFontLibraryReachesTheReaderWhole)
{
    ReaderWindow w;
    // Longer than the library: only the first 262,144 bytes go.
    const QByteArray font = FontFile(displaydevice::FontLibraryBytes + 1000);
    ASSERT_TRUE(WriteFile(QDir(w.env.programFolder()).filePath("Hzk16JT.bin"), font));
    auto* progress = Child<QProgressBar>(*w.window, "ProgressBar1");

    const QRect frame = Child<QWidget>(*w.window, "Frame4")->geometry();
    Click(*w.window, "Command11");
    EXPECT_TRUE(progress->isVisible());
    // The bar takes the room kept for it: the frame above keeps its place
    // and the red note every line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(Child<QWidget>(*w.window, "Frame4")->geometry(), frame);
    const auto* note = Child<QLabel>(*w.window, "Label7");
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    // Every reader key is disabled during the transfer; only the close key stays enabled.
    for (const char* key : {"Command4", "Command5", "Command6", "Command7", "Command8", "Command9", "Command10",
                            "Command11"})
        EXPECT_FALSE(Child<QPushButton>(*w.window, key)->isEnabled()) << key;
    EXPECT_TRUE(Child<QPushButton>(*w.window, "Command3")->isEnabled());
    ASSERT_TRUE(RunUntil([&] { return !w.env.messages().shown().empty(); }, 60000));

    EXPECT_EQ(w.env.messages().texts(), QStringList {"俚욋苟潼供귄"});
    const QStringList dump = w.sim.dumped();
    // One opening frame followed by one frame per packet; the third field is the packet index, so
    // the last packet, dump[1024], carries 03FF.
    ASSERT_EQ(dump.size(), 1 + displaydevice::FontPacketCount);
    EXPECT_EQ(dump[0], "AE 0001 0000 00000000");
    EXPECT_TRUE(dump[1].startsWith("0A 0400 0000 "));
    EXPECT_TRUE(dump[1024].startsWith("0A 0400 03FF "));
    EXPECT_TRUE(DumpedPayloads(dump, "0A") == font.left(displaydevice::FontLibraryBytes));
    // The bar ends at the packet count, then hides and the keys are enabled again.
    EXPECT_EQ(progress->value(), 1024);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(Child<QPushButton>(*w.window, "Command11")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*w.window, "Command5")->isEnabled());

    // The transfer closed the port; the next command opens it again.
    w.Press("Command5", 1 + displaydevice::FontPacketCount + 1);
    ASSERT_EVENTUALLY_EQ(Box(*w.window, "Text6")->text(), QString("24-05-17 09:08:30"), 5000);
}

// A refused packet stops the transfer: nothing after it is sent, the failure
// is told and every key works again.
TEST(ReaderSetupWindow, ARefusedFontPacketStopsTheTransfer)
{
    // Frame 1 opens the transfer, so packet 500 is frame 502.
    ReaderWindow w({"--refuse", "502"});
    // The file is exactly the library size, so every packet is full.
    const QByteArray font = FontFile(displaydevice::FontLibraryBytes);
    ASSERT_TRUE(WriteFile(QDir(w.env.programFolder()).filePath("Hzk16JT.bin"), font));
    Click(*w.window, "Command11");
    ASSERT_TRUE(RunUntil([&] { return !w.env.messages().shown().empty(); }, 60000));
    // The wait catches any frame sent after the refusal.
    QTest::qWait(50);

    // Packet index 500 is reported as 501 of 1024, counting from one.
    EXPECT_EQ(w.env.messages().texts(), QStringList {"글꼴 다운로드 실패: 리더기가 패킷 501/1024을(를) 받지 않았습니다."});
    const QStringList dump = w.sim.dumped();
    ASSERT_EQ(dump.size(), 502);
    EXPECT_TRUE(dump.back().startsWith("0A 0400 01F4 "));
    // Exactly the 501 packets up to and including the refused one were sent, 256 bytes each.
    EXPECT_TRUE(DumpedPayloads(dump, "0A") == font.left(501 * 256));
    EXPECT_FALSE(Child<QProgressBar>(*w.window, "ProgressBar1")->isVisible());
    for (const char* key : {"Command4", "Command9", "Command11"})
        EXPECT_TRUE(Child<QPushButton>(*w.window, key)->isEnabled()) << key;
}

// The file is checked before anything goes to the reader.
TEST(ReaderSetupWindow, AMissingOrShortFontFileSendsNothing)
{
    // -1 writes no file; the other case writes a file one byte short of the library.
    for (const int size : {-1, displaydevice::FontLibraryBytes - 1}) {
        SCOPED_TRACE(size);
        TestEnvironment env;
        program::Program().CurrentSeries = program::Series::Thorn;
        if (size >= 0)
            ASSERT_TRUE(WriteFile(QDir(env.programFolder()).filePath("hzk16jt.BIN"), FontFile(size)));
        auto owned = std::make_unique<ScriptedSerialPort>();
        ScriptedSerialPort* port = owned.get();
        SettingsWindow window(nullptr, std::move(owned));
        window.show();
        // Clears what the port recorded while opening, so only the click's effects are examined.
        port->clearLog();
        Click(window, "Command11");
        EXPECT_TRUE(port->writes().isEmpty());
        ASSERT_EQ(env.messages().shown().size(), 1u);
        EXPECT_TRUE(env.messages().texts()[0].contains("Hzk16JT.bin", Qt::CaseInsensitive));
        EXPECT_FALSE(Child<QProgressBar>(window, "ProgressBar1")->isVisible());
        EXPECT_TRUE(Child<QPushButton>(window, "Command11")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(window, "Command4")->isEnabled());
    }
}
