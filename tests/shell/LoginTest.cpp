/*
 * Tests the login rules in LoginCheck and the LoginWindow built on them, against a database that
 * ShellFixture prepares and the test edits directly. The LoginCheck tests call Run and then
 * compare three things: the returned Result, the UserRole left in program state, and the message
 * boxes the fixture's environment records. LoginWindowTest shows a real LoginWindow and drives its
 * combo box, password field and buttons, which it finds by object name. The last test checks that
 * a missing database file stops the program while the login window is being constructed.
 */
#include "ShellFixture.h"

#include "platform/MessageBox.h"
#include "platform/PasswordHash.h"
#include "program/ProgramState.h"
#include "shell/LoginCheck.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "support/PasswordHashes.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::MsgIcon;
using Result = LoginCheck::Result;

namespace {

// Every test here compares these texts exactly. NoName is for an empty or blank name, Unknown for
// a name that has no login, and Wrong for a password that does not match.
const QString NoName = QStringLiteral("사용자를 반드시 선택하여주세요");
const QString Unknown = QStringLiteral("이런 사용자명이 존해하지 않습니다");
const QString Wrong = QStringLiteral("틀린 비밀번호이오니 다시 입력하여주세요");

} // namespace

TEST(LoginCheck, RulesForNamesAndPasswords)
{
    ShellFixture fixture;
    // This gives one role a non-empty hashed password, so the table below can test both a real
    // password comparison and the empty-password case.
    fixture.SetPassword(QStringLiteral("최고관리자"), QStringLiteral("Secret"));
    // 중간관리자 keeps the delivered empty password.
    auto db = fixture.env.open();
    db->exec(QStringLiteral("DELETE FROM gtlogin WHERE name = '일반관리자'"));
    // 손님 gets 중간관리자's stored hash, so an empty password would pass the comparison for it. Its
    // UnknownName result can therefore only come from the name not being one of the roles.
    db->exec(QStringLiteral("INSERT INTO gtlogin (name, psw) VALUES ('손님', (SELECT psw FROM gtlogin "
                            "WHERE name = '중간관리자'))"));
    // The assertion stops the test if the program cannot connect, because every case below runs on
    // Program().DbConnection.
    ASSERT_TRUE(program::OpenDatabase());

    // An empty role means Run must leave UserRole empty, which is why the loop clears it before
    // each case.
    struct Case {
        const char* name;
        const char* password;
        Result result;
        QString message; // "" for none
        const char* role; // UserRole afterwards
    };
    // The cases trace the rules. Whitespace around the name and the password is ignored ("
    // Secret\t" logs in), but case is not ("secret" fails). A blank password counts as empty. A
    // name containing a quote must give UnknownName, not Failed.
    const Case cases[] = {
        {"최고관리자", "Secret", Result::LoggedIn, {}, "최고관리자"},
        {"  최고관리자 ", "  Secret\t", Result::LoggedIn, {}, "최고관리자"},
        {"최고관리자", "secret", Result::WrongPassword, Wrong, ""},
        {"최고관리자", "", Result::WrongPassword, Wrong, ""},
        {"중간관리자", "", Result::LoggedIn, {}, "중간관리자"},
        {"중간관리자", "   ", Result::LoggedIn, {}, "중간관리자"},
        {"중간관리자", "x", Result::WrongPassword, Wrong, ""},
        {"", "Secret", Result::NoName, NoName, ""},
        {"   ", "", Result::NoName, NoName, ""},
        {"관리자", "Secret", Result::UnknownName, Unknown, ""},
        {"최고'관리자", "Secret", Result::UnknownName, Unknown, ""},
        // A role whose row is missing, and a row under a name that is no role.
        {"일반관리자", "", Result::UnknownName, Unknown, ""},
        {"손님", "", Result::UnknownName, Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // Resetting the role and the recorded messages keeps one case's login or box from
        // satisfying the next case's checks.
        program::Program().UserRole.clear();
        fixture.env.messages().clear();
        LoginCheck check(program::Program().DbConnection);
        EXPECT_EQ(check.Run(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.result);
        EXPECT_EQ(program::Program().UserRole, QString::fromUtf8(c.role));
        const auto& shown = fixture.env.messages().shown();
        // An empty expected message means no box at all. Otherwise exactly one box must be shown,
        // and even the errors use the Question icon with a single Ok button.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].title, platform::InfoTitle);
            EXPECT_EQ(shown[0].icon, MsgIcon::Question);
            EXPECT_EQ(shown[0].buttons, platform::MsgButtons::Ok);
        }
    }
}

// Dropping gtlogin after the connection is open makes the login query fail. Run must then return
// Failed, show nothing and leave UserRole empty.
TEST(LoginCheck, EndsSilentlyWhenTheQueryCannotRun)
{
    ShellFixture fixture;
    ASSERT_TRUE(program::OpenDatabase());
    program::Program().DbConnection->exec(QStringLiteral("DROP TABLE gtlogin"));
    LoginCheck check(program::Program().DbConnection);
    EXPECT_EQ(check.Run(QStringLiteral("최고관리자"), QString()), Result::Failed);
    EXPECT_TRUE(fixture.env.messages().shown().empty());
    EXPECT_TRUE(program::Program().UserRole.isEmpty());
}

TEST(LoginCheck, AHashOfACostTheProgramDoesNotWriteIsRefusedUncomputed)
{
    ShellFixture fixture;
    // This is a hash of the empty password, and it is made before programCost exists.
    const QString cheapest = platform::HashPassword(QString());
    ProgramHashCost programCost;
    for (const QString& stored : {HashClaimingCost(512 * 1024, 4), cheapest}) {
        SCOPED_TRACE(stored.toStdString());
        // Run below passes the empty password, which matches `cheapest`. So UnacceptedHash here
        // shows that the stored hash is refused before any comparison is made.
        fixture.env.open()->exec(QStringLiteral("UPDATE gtlogin SET psw = ? WHERE name = '최고관리자'"), {stored});
        ASSERT_TRUE(program::OpenDatabase());
        fixture.env.messages().clear();
        LoginCheck check(program::Program().DbConnection);
        EXPECT_EQ(check.Run(QStringLiteral("최고관리자"), QString()), Result::UnacceptedHash);
        EXPECT_TRUE(program::Program().UserRole.isEmpty());
        const auto& shown = fixture.env.messages().shown();
        ASSERT_EQ(shown.size(), 1u);
        // This message uses the Warning icon, unlike the Question icon on the other login
        // messages.
        EXPECT_EQ(shown[0].text, QStringLiteral("이 사용자의 비밀번호가 이 프로그램이 받지 않는 비용으로 저장되어 있어 "
                                                "확인하지 않았습니다(받는 범위: Argon2id 메모리 64~256 MiB, 반복 "
                                                "2~3회). 최고관리자가 시스템설정에서 이 사용자의 비밀번호를 다시 정해야 "
                                                "합니다."));
        EXPECT_EQ(shown[0].title, platform::InfoTitle);
        EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
    }
}

class LoginWindowTest : public ::testing::Test {
protected:
    // The password is stored before the window is constructed. The tests below expect the window
    // to have a connection as soon as it exists, and LoginStart expects the constructor alone to
    // end the program. The ASSERT ends SetUp early if any of the three widgets is missing.
    void SetUp() override
    {
        fixture.SetPassword(QStringLiteral("최고관리자"), QStringLiteral("Secret"));
        login = new LoginWindow;
        login->show();
        role = login->findChild<QComboBox*>(QStringLiteral("Combo1"));
        password = login->findChild<QLineEdit*>(QStringLiteral("Text2"));
        ok = login->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(role && password && ok);
    }

    ShellFixture fixture;
    LoginWindow* login = nullptr;
    QComboBox* role = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* ok = nullptr;
};

// The combo box must be editable, because the other tests type names into it with setEditText.
TEST_F(LoginWindowTest, OpensTheDatabaseAndOffersTheThreeRoles)
{
    EXPECT_EQ(login->windowTitle(), QStringLiteral("사용자등록"));
    EXPECT_TRUE(program::Program().DbConnection);
    ASSERT_EQ(role->count(), 3);
    EXPECT_EQ(role->itemText(0), QStringLiteral("최고관리자"));
    EXPECT_EQ(role->itemText(1), QStringLiteral("중간관리자"));
    EXPECT_EQ(role->itemText(2), QStringLiteral("일반관리자"));
    EXPECT_EQ(role->currentText(), QStringLiteral("최고관리자"));
    EXPECT_TRUE(role->isEditable());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty());
    for (const char* name : {"Command2", "Image1", "Label1", "Label2"})
        EXPECT_TRUE(login->findChild<QWidget*>(QString::fromLatin1(name))) << name;
}

// After the unknown name, the typed password is kept. After the wrong password, it is cleared and
// the window stays open. Both messages are recorded in that order.
TEST_F(LoginWindowTest, UnknownNameKeepsThePasswordAndWrongPasswordEmptiesIt)
{
    role->setEditText(QStringLiteral("관리인"));
    QTest::keyClicks(password, QStringLiteral("Secret"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(password->text(), QStringLiteral("Secret"));

    role->setEditText(QStringLiteral("최고관리자"));
    password->setText(QStringLiteral("secret"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(fixture.env.messages().texts(),
              QStringList({QStringLiteral("이런 사용자명이 존해하지 않습니다"),
                           QStringLiteral("틀린 비밀번호이오니 다시 입력하여주세요")}));
}

// An editable QComboBox normally inserts its text as a new item when Enter is pressed, so the
// count check shows that the role box ignores Enter.
TEST_F(LoginWindowTest, EnterInThePasswordBoxLogsInAndShowsTheMainWindow)
{
    // Enter in the role box does nothing.
    QTest::keyClick(role, Qt::Key_Return);
    EXPECT_TRUE(fixture.env.messages().shown().empty());
    EXPECT_EQ(role->count(), 3);

    // The spaces around the password are typed on purpose, since the check trims them.
    QTest::keyClicks(password, QStringLiteral(" Secret "));
    QTest::keyClick(password, Qt::Key_Return);

    EXPECT_EQ(program::Program().UserRole, QStringLiteral("최고관리자"));
    // An unset endedWith means the program did not end. The login window is gone and a maximised
    // main window has taken its place.
    EXPECT_FALSE(fixture.endedWith);
    EXPECT_EQ(fixture.Find<LoginWindow>(), nullptr);
    MainWindow* mainWindow = fixture.Find<MainWindow>();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_TRUE(mainWindow->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(program::Program().DbConnection); // the main window opened its own
}

TEST_F(LoginWindowTest, CancelAndTheCloseBoxEndTheProgram)
{
    // Cancel ends the program with code 0 and closes the program's connection.
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(fixture.endedWith, 0);
    EXPECT_FALSE(program::Program().DbConnection);

    // endedWith is reset so that the next check sees only the close box's effect.
    fixture.endedWith.reset();
    auto* again = new LoginWindow;
    again->show();
    again->close();
    EXPECT_EQ(fixture.endedWith, 0);
    EXPECT_EQ(fixture.Find<MainWindow>(), nullptr);
}

TEST(LoginStart, MissingDatabaseEndsBeforeTheLoginWindow)
{
    // This test uses a bare TestEnvironment instead of ShellFixture, so it can remove the database
    // file before any window exists.
    TestEnvironment env;
    QFile::remove(env.databasePath());
    EXPECT_THROW(LoginWindow(), ProgramEnded);
    EXPECT_EQ(env.messages().texts(), QStringList{QStringLiteral("DB접속 실패")});
}
