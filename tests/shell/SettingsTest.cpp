#include "platform/PasswordHash.h"
#include "shell/FrmZwjXitong.h"
#include "shell/ProgramState.h"
#include "shell/SettingsStore.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString Password(const std::shared_ptr<platform::Database>& db, const QString& role)
{
    return db->scalar("SELECT psw FROM gtlogin WHERE name = ?", {role}).toString();
}

template <typename T>
T* Child(QWidget& window, const char* name)
{
    auto* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

void Click(QWidget& window, const char* button)
{
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
}

} // namespace

TEST(Settings, WindowShowsStoredValuesButNoPassword)
{
    TestEnvironment env;
    // "1.0" is on for the main window too; a save must not turn it off.
    env.open()->exec("UPDATE gtsys SET gsmc = ' 한빛 경비 ', ckh = 'COM5', dzdt = '1.0', yxjhgn = '0', "
                     "wxjhgn = ' 1', dtjhgn = ''");
    env.open()->exec("UPDATE gtlogin SET psw = ?", {platform::HashPassword("secret")});
    Program().CurrentSeries = Series::Polled;
    FrmZwjXitong window(nullptr, std::make_unique<ScriptedSerialPort>());

    EXPECT_EQ(window.windowTitle(), "시스템설정");
    EXPECT_EQ(Child<QLineEdit>(window, "Text1")->text(), "한빛 경비");
    auto* port = Child<QComboBox>(window, "Combo1");
    EXPECT_EQ(port->currentText(), "COM5");
    ASSERT_EQ(port->count(), 12);
    EXPECT_EQ(port->itemText(0), "COM1");
    EXPECT_EQ(port->itemText(11), "COM12");
    const bool switches[4] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Child<QCheckBox>(window, QStringLiteral("Check%1").arg(i + 1).toLatin1())->isChecked(), switches[i]);
    for (const char* field : {"Text3", "Text4", "Text5"}) {
        EXPECT_TRUE(Child<QLineEdit>(window, field)->text().isEmpty());
        EXPECT_EQ(Child<QLineEdit>(window, field)->echoMode(), QLineEdit::Password);
    }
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
    const Case cases[] = {{"COM3", "COM3", "3"}, {" COM12 ", "COM12", "12"}, {"3", "3", "3"}, {"포트", "포트", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestEnvironment env;
        const QString middle = Password(env.open(), "중간관리자");
        Program().ComPort = "7";
        FrmZwjXitong window(nullptr, std::make_unique<ScriptedSerialPort>());
        Child<QComboBox>(window, "Combo1")->setCurrentText(QString::fromUtf8(c.typed));
        Child<QLineEdit>(window, "Text1")->setText("  새 회사  ");
        Child<QCheckBox>(window, "Check1")->setChecked(false);
        Child<QCheckBox>(window, "Check4")->setChecked(true);
        Child<QLineEdit>(window, "Text3")->setText(" top secret ");
        Click(window, "Command1");

        EXPECT_EQ(env.messages().texts(), QStringList{"설정이 저장되였음"});
        EXPECT_EQ(env.messages().shown()[0].title, "인포메이션");
        EXPECT_EQ(Program().ComPort, QString::fromUtf8(c.comPort));
        auto db = env.open();
        auto row = db->prepare("SELECT gsmc, ckh, dzdt, dtjhgn FROM gtsys");
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(0), "새 회사");
        EXPECT_EQ(row.text(1), QString::fromUtf8(c.stored));
        EXPECT_EQ(row.text(2), "0");
        EXPECT_EQ(row.text(3), "1");
        EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1);
        const QString top = Password(db, "최고관리자");
        EXPECT_FALSE(top.contains("secret"));
        EXPECT_TRUE(platform::VerifyPassword(top, "top secret"));
        EXPECT_EQ(Password(db, "중간관리자"), middle) << "an empty field keeps the password";
        EXPECT_TRUE(Child<QLineEdit>(window, "Text3")->text().isEmpty());
    }
}

TEST(Settings, MissingRowsAreInserted)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("DELETE FROM gtsys");
    db->exec("DELETE FROM gtlogin WHERE name <> '최고관리자'");
    const QString top = Password(db, "최고관리자");
    SettingsStore store(db);
    SettingsForm form = store.Load(Series::Polled);
    EXPECT_TRUE(form.companyName.isEmpty());
    form.companyName = "O'Neil's";
    form.passwords = {"", "mid", ""};
    store.Save(form, Series::Polled);

    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT gsmc FROM gtsys").toString(), "ONeils") << "the first save drops apostrophes";
    EXPECT_EQ(Password(db, "최고관리자"), top);
    EXPECT_TRUE(platform::VerifyPassword(Password(db, "중간관리자"), "mid"));
    EXPECT_TRUE(platform::VerifyPassword(Password(db, "일반관리자"), ""));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);

    store.Save(form, Series::Polled);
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
    const Case cases[] = {
        {Series::Thorn, " 본관 | 2층 ", "본관", "2층", " 별관 ", "", "별관|"},
        {Series::Thorn, "한 줄", "", "한 줄", "", " 둘째 ", "|둘째"},
        {Series::Thorn, "", "", "", " ", " ", ""}, // both lines empty: left alone
        {Series::Gorse, "본관|2층", "", "", "별관", "3층", "본관|2층"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.series + " " + c.stored).toStdString());
        TestEnvironment env;
        env.open()->exec("UPDATE gtsys SET zwjm = ?", {c.stored});
        Program().CurrentSeries = c.series;
        FrmZwjXitong window(nullptr, std::make_unique<ScriptedSerialPort>());
        EXPECT_EQ(Child<QGroupBox>(window, "Frame4")->isHidden(), c.series != Series::Thorn);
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
    Program().ComPort = "2";
    FrmZwjXitong window(nullptr, std::make_unique<ScriptedSerialPort>());
    env.open()->exec("ALTER TABLE gtlogin RENAME TO gtlogin_gone");
    Child<QLineEdit>(window, "Text1")->setText("바뀐 회사");
    Child<QComboBox>(window, "Combo1")->setCurrentText("COM9");
    Click(window, "Command1");

    ASSERT_EQ(env.messages().shown().size(), 1u);
    EXPECT_NE(env.messages().texts()[0], "설정이 저장되였음");
    EXPECT_EQ(env.open()->scalar("SELECT gsmc FROM gtsys").toString(), "");
    EXPECT_EQ(Program().ComPort, "2");
}

// The window opens its own port at 57600 baud on the port in force, and its
// close button ends the display reader's session whatever the series.
TEST(Settings, OpensItsPortAndClosingEndsTheReaderSession)
{
    for (const QString& series : {Series::Polled, Series::Gorse, Series::Thorn}) {
        SCOPED_TRACE(series.toStdString());
        TestEnvironment env;
        Program().CurrentSeries = series;
        Program().ComPort = "5";
        auto owned = std::make_unique<ScriptedSerialPort>();
        ScriptedSerialPort* port = owned.get();
        FrmZwjXitong window(nullptr, std::move(owned));
        EXPECT_EQ(port->log(), (QStringList{"settings 57600,n,8,1", "number 5", "open"}));
        EXPECT_TRUE(port->isOpen());

        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible()) << "only its own button closes it";
        port->clearLog();
        Click(window, "Command3");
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
    owned->setOpenable(false);
    FrmZwjXitong window(nullptr, std::move(owned));
    window.show();
    Click(window, "Command1");
    EXPECT_EQ(env.messages().texts(), QStringList{"설정이 저장되였음"});
    Click(window, "Command3");
    EXPECT_FALSE(window.isVisible());
}
