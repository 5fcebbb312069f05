/*
 * Tests MainWindow as ShowMain builds it for a given role. The tests cover the delivered menus,
 * toolbars and status panels, the device picture, which items each role may use, the series at
 * load and at each activation, the COM port, a missing settings row, the map switch, the exit and
 * logout questions, and the help file. Settings are stored with StoreSettings before ShowMain,
 * because the window reads them when it loads. Windows that commands would open are recorded in
 * fixture.opened rather than shown, unless a test installs another opener. The whileOpen hook runs
 * while a recorded window counts as open.
 */
#include "ShellFixture.h"

#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "support/ShownText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

using platform::MsgAnswer;

namespace {

// Toolbar actions are told apart by their data() key, not their object name. Hidden actions are
// skipped, so the result is what a user sees, in toolbar order.
QStringList VisibleKeys(QToolBar* toolbar)
{
    QStringList keys;
    for (QAction* action : toolbar->actions())
        if (action->isVisible())
            keys << action->data().toString();
    return keys;
}

// This finds the group's QMenu by object name and collects the object names of its visible
// actions, in menu order.
QStringList VisibleItems(QWidget* mainWindow, const char* group)
{
    QStringList names;
    for (QAction* action : mainWindow->findChild<QMenu*>(QString::fromLatin1(group))->actions())
        if (action->isVisible())
            names << action->objectName();
    return names;
}

} // namespace

TEST(MainWindow, DeliveredMenusToolbarAndPanels)
{
    ShellFixture fixture;
    // The company name is stored with spaces around it, and the sqgs panel below shows it trimmed.
    fixture.StoreSettings(QStringLiteral("gsmc"), QStringLiteral(" 한빛경비 "));
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));

    EXPECT_EQ(window->windowTitle(), QStringLiteral("컴퓨터순찰관리시스템"));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);

    QStringList visibleGroups;
    for (QAction* group : window->menuBar()->actions())
        if (group->isVisible())
            visibleGroups << group->text();
    EXPECT_EQ(visibleGroups, QStringList({QStringLiteral("시스템(&T)"), QStringLiteral("설정(&U)"),
                                          QStringLiteral("DB(&X)")}));
    EXPECT_EQ(VisibleItems(window, "CZY"), QStringList{QStringLiteral("TCXT")});
    EXPECT_EQ(VisibleItems(window, "ZYSZ"), QStringList({"RYNSZ", "DDNSZ", "SJB", "BHSZ", "XTSZ", "dtsz"}));
    EXPECT_EQ(VisibleItems(window, "SJCZ"), QStringList({"BFSJK", "HYSJK", "CSH"}));
    EXPECT_FALSE(MenuItem(window, QStringLiteral("menuhelp"))->isVisible());
    EXPECT_EQ(MenuItem(window, QStringLiteral("TCXT"))->text(), QStringLiteral("PG 종료"));

    EXPECT_FALSE(Toolbar(window, 1)->isVisible());
    EXPECT_TRUE(Toolbar(window, 2)->isVisible());
    EXPECT_EQ(VisibleKeys(Toolbar(window, 2)),
              QStringList({"JIQI", "RENYUAN", "CHANGSUO", "SHIJIAN", "LLJL", "SJBF", "TCXT"}));
    QStringList captions;
    for (QAction* action : Toolbar(window, 2)->actions())
        if (action->isVisible())
            captions << action->text();
    EXPECT_EQ(captions, QStringList({"리더기 설정", "인원설정", "장소설정", "사건설정", "순찰기록", "DB 백업",
                                     "P/G 종료"}));
    // The buttons show their captions and no tooltip.
    for (QAction* action : Toolbar(window, 2)->actions()) {
        QWidget* button = Toolbar(window, 2)->widgetForAction(action);
        ShowToolTip(*button, QPoint(2, 2));
        EXPECT_TRUE(QToolTip::text().isEmpty()) << action->data().toString().toStdString();
        QToolTip::hideText();
    }

    // The trailing space is part of the expected text, since the comparison is exact.
    EXPECT_EQ(StatusPanel(window, "Panel1")->text(), QStringLiteral("컴퓨터순찰관리시스템 "));
    EXPECT_EQ(StatusPanel(window, "sqgs")->text(), QStringLiteral("본 프로그램 권한여부 한빛경비"));
    EXPECT_EQ(StatusPanel(window, "sblb")->text(), QStringLiteral("설비 모델: T-Reed시리즈"));
    EXPECT_EQ(StatusPanel(window, "yonghu")->text(), QStringLiteral("현재사용자 최고관리자"));
    EXPECT_FALSE(StatusPanel(window, "Sysdata")->text().isEmpty());
    EXPECT_TRUE(window->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST(MainWindow, DevicePictureFromTheProgramFolderOrBuiltIn)
{
    ShellFixture fixture;
    MainWindow* builtIn = fixture.ShowMain(QStringLiteral("최고관리자"));
    // The built-in picture's size is taken first. The checks below then require it to be non-empty
    // and different from 12x9, so the file's picture cannot be mistaken for it.
    const QSize builtInSize = builtIn->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().size();
    delete builtIn;

    QImage picture(12, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The upper-case extension checks that the file is still found under that spelling.
    ASSERT_TRUE(picture.save(QDir(fixture.env.programFolder()).filePath(QStringLiteral("reed.JPG")), "JPG"));
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
    auto* image = window->findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_EQ(image->pixmap().size(), QSize(12, 9));
    EXPECT_NE(builtInSize, QSize(12, 9));
    EXPECT_FALSE(builtInSize.isEmpty());
    EXPECT_TRUE(image->hasScaledContents());

    // The chooser's way in: a missing picture leaves the one shown.
    window->setDevicePicture(QStringLiteral("\\Nothing.jpg"));
    EXPECT_EQ(image->pixmap().size(), QSize(12, 9));
}

TEST(MainWindow, RoleRulesForMenuItemsAndToolbarKeys)
{
    const QStringList setUp = {"RYNSZ", "DDNSZ", "SJB", "BHSZ", "XTSZ", "BFSJK", "HYSJK", "CSH"};
    // Only 일반관리자 loses these three items, on top of the set-up items.
    const QStringList routesAndDisplayReader = {"XLSZ", "jhsz1", "XzDa"};
    // The keys that run a withheld item's command, and the two plan-check keys.
    const QStringList keys = {"JIQI", "RENYUAN", "CHANGSUO", "SHIJIAN", "SJBF", "RYSZ", "DDSZ"};
    struct Case {
        const char* role;
        QStringList menuItems;
        QStringList toolbarKeys;
    };
    const Case cases[] = {
        {"최고관리자", {}, {}},
        {"중간관리자", setUp, keys},
        {"일반관리자", setUp + routesAndDisplayReader, keys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        ShellFixture fixture;
        MainWindow* window = fixture.ShowMain(QString::fromUtf8(c.role));
        QStringList disabled;
        // The search runs recursively over every QAction under the menu bar, including those in
        // submenus. Unnamed actions are skipped. Both lists are sorted, so only the set of
        // disabled items matters, not their order.
        for (QAction* item : window->menuBar()->findChildren<QAction*>())
            if (!item->objectName().isEmpty() && !EnabledWhenShown(item))
                disabled << item->objectName();
        disabled.sort();
        QStringList expected = c.menuItems;
        expected.sort();
        EXPECT_EQ(disabled, expected);
        // A withheld item stays visible, greyed.
        if (!c.menuItems.isEmpty())
            EXPECT_TRUE(MenuItem(window, QStringLiteral("RYNSZ"))->isVisible());

        for (int toolbar : {1, 2}) {
            QStringList disabledKeys;
            for (QAction* button : Toolbar(window, toolbar)->actions())
                if (!EnabledWhenShown(button))
                    disabledKeys << button->data().toString();
            disabledKeys.sort();
            QStringList expectedKeys = c.toolbarKeys;
            expectedKeys.sort();
            EXPECT_EQ(disabledKeys, expectedKeys) << "Toolbar" << toolbar;
        }

        // What each role can still open from the toolbar it sees.
        // (The exit and the backup keys are not windows.)
        for (QAction* button : Toolbar(window, 2)->actions())
            if (!QStringList({"TCXT", "SJBF"}).contains(button->data().toString()))
                button->trigger();
        const QStringList forTop = {"FrmBanghao", "FrmRenyuan", "FrmYxXlss", "FrmWxXlss",
                                    "Frmdidian", "FrmShiJian", "FrmLiuLan"};
        EXPECT_EQ(fixture.opened, c.toolbarKeys.isEmpty() ? forTop : QStringList{"FrmLiuLan"});
    }
}

TEST(MainWindow, SeriesAtLoadAndActivation)
{
    struct Case {
        const char* stored;
        const char* inForce; // CurrentSeries after the activation
        const char* panel;
        bool displayReaderMenus;
    };
    // Moss, Fern and any unknown text fall back to "0" once the window is activated. Gorse keeps
    // its own name but shows the T-Reed panel. Thorn is trimmed, gets its own panel text, shows
    // the display-reader menus and hides the plan menus.
    const Case cases[] = {
        {"Moss시리즈", "0", "설비 모델: T-Reed시리즈", false},
        {"Fern시리즈", "0", "설비 모델: T-Reed시리즈", false},
        {"RFID 이벤트집", "0", "설비 모델: T-Reed시리즈", false},
        {"Gorse시리즈", "Gorse시리즈", "설비 모델: T-Reed시리즈", false},
        {" Thorn시리즈 ", "Thorn시리즈", "설비모델Thorn시리즈", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ShellFixture fixture;
        fixture.StoreSettings(QStringLiteral("sblb"), QString::fromUtf8(c.stored));
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
        EXPECT_EQ(program::Program().CurrentSeries, QString::fromUtf8(c.inForce));
        EXPECT_EQ(StatusPanel(window, "sblb")->text(), QString::fromUtf8(c.panel));
        EXPECT_EQ(window->deviceModelText(), QString::fromUtf8(c.panel));
        for (const char* item : {"jhsz1", "jhkh", "XzDa"})
            EXPECT_EQ(MenuItem(window, item)->isVisible(), c.displayReaderMenus) << item;
        for (const char* item : {"DTJHSZ", "YSXLSZ", "WXXLSZ", "dtjhss", "YSXXLSS", "WSXXLSS"})
            EXPECT_EQ(MenuItem(window, item)->isVisible(), !c.displayReaderMenus) << item;
        // The same RYSZ key changes its caption with the series.
        EXPECT_EQ(ToolbarButton(window, 1, "RYSZ")->text(),
                  c.displayReaderMenus ? QStringLiteral("점검") : QStringLiteral("순서별계획"));
        EXPECT_FALSE(ToolbarButton(window, 1, "Xzxh")->isVisible());
    }
}

TEST(MainWindow, SeriesIsNormalisedAndTheDatabaseReopenedWhenAModalWindowCloses)
{
    ShellFixture fixture;
    fixture.StoreSettings(QStringLiteral("sblb"), QStringLiteral("Gorse시리즈"));
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
    ASSERT_EQ(program::Program().CurrentSeries, QStringLiteral("Gorse시리즈"));

    // As the chooser does: it puts the chosen series in force and the window
    // in front of it may close the connection.
    QString chosen;
    // The hook runs while each recorded window is open, as if the chooser had put a series in
    // force and closed the connection. What follows is the activation after that window.
    fixture.whileOpen = [&chosen](const QString&) {
        program::Program().CurrentSeries = chosen;
        program::CloseDatabase();
    };
    chosen = QStringLiteral("Fern시리즈");
    MenuItem(window, QStringLiteral("sbxz"))->trigger();
    // The activation turned Fern into "0" and reopened the closed connection.
    EXPECT_EQ(program::Program().CurrentSeries, QStringLiteral("0"));
    EXPECT_TRUE(program::Program().DbConnection);

    chosen = QStringLiteral("Gorse시리즈");
    ToolbarButton(window, 1, QStringLiteral("Xzxh"))->trigger();
    EXPECT_EQ(program::Program().CurrentSeries, QStringLiteral("Gorse시리즈"));

    // Even a window unrelated to the series, here FrmLiuLan, is followed by an activation that
    // updates the panel and the display-reader menus.
    chosen = QStringLiteral("Thorn시리즈");
    MenuItem(window, QStringLiteral("LLJL"))->trigger();
    EXPECT_EQ(StatusPanel(window, "sblb")->text(), QStringLiteral("설비모델Thorn시리즈"));
    EXPECT_TRUE(MenuItem(window, QStringLiteral("jhkh"))->isVisible());
    EXPECT_EQ(fixture.opened, QStringList({"FrmSbXz", "FrmSbXz", "FrmLiuLan"}));
}

TEST(MainWindow, ComPortFromTheStoredPortText)
{
    struct Case {
        std::optional<QString> stored; // nothing: no settings row
        const char* comPort;
    };
    // The stored text is trimmed and a leading COM is dropped, and a bare number is kept. Text
    // without a number gives an empty port. With no settings row at all, the port is "1".
    const Case cases[] = {
        {QStringLiteral("COM1"), "1"}, {QStringLiteral("COM10"), "10"}, {QStringLiteral(" COM12 "), "12"},
        {QStringLiteral("3"), "3"},    {QStringLiteral(""), ""},        {QStringLiteral("LPT"), ""},
        {std::nullopt, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(no row)")).toStdString());
        ShellFixture fixture;
        if (c.stored)
            fixture.StoreSettings(QStringLiteral("ckh"), *c.stored);
        else
            fixture.DeleteSettingsRow();
        fixture.ShowMain(QStringLiteral("최고관리자"));
        EXPECT_EQ(program::Program().ComPort, QString::fromUtf8(c.comPort));
    }
}

TEST(MainWindow, WithoutASettingsRow)
{
    ShellFixture fixture;
    fixture.DeleteSettingsRow();
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
    // With no settings row, nothing follows the panel's full-width colon.
    EXPECT_EQ(StatusPanel(window, "sqgs")->text(), QStringLiteral("본 프로그램 권한여부："));
    EXPECT_EQ(program::Program().CurrentSeries, QStringLiteral("0"));
    // The switches stay 0: the map item is hidden for good, the plan items
    // come back with the activation.
    EXPECT_FALSE(MenuItem(window, QStringLiteral("dtsz"))->isVisible());
    EXPECT_TRUE(MenuItem(window, QStringLiteral("YSXLSZ"))->isVisible());
    EXPECT_TRUE(MenuItem(window, QStringLiteral("dtjhss"))->isVisible());
}

TEST(MainWindow, FeatureSwitchOfTheMapItem)
{
    struct Case {
        const char* dzdt;
        bool shown;
    };
    // "1" and "2" show the map item. "0", " 0 ", empty text and "abc" hide it.
    const Case cases[] = {{"1", true}, {"2", true}, {"0", false}, {" 0 ", false}, {"", false}, {"abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dzdt);
        ShellFixture fixture;
        fixture.StoreSettings(QStringLiteral("dzdt"), QString::fromUtf8(c.dzdt));
        // The plan switches lose their effect at the first activation.
        fixture.StoreSettings(QStringLiteral("yxjhgn"), QStringLiteral("0"));
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
        // Storing "0" for yxjhgn still leaves YSXLSZ visible, and triggering LLJL, which brings
        // another activation, leaves the map item as it was at load.
        EXPECT_EQ(MenuItem(window, QStringLiteral("dtsz"))->isVisible(), c.shown);
        EXPECT_TRUE(MenuItem(window, QStringLiteral("YSXLSZ"))->isVisible());
        MenuItem(window, QStringLiteral("LLJL"))->trigger();
        EXPECT_EQ(MenuItem(window, QStringLiteral("dtsz"))->isVisible(), c.shown);
    }
}

TEST(MainWindow, ExitQuestionOkEndsAndCancelKeepsTheWindow)
{
    ShellFixture fixture;
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
    auto* clock = window->findChild<QTimer*>(QStringLiteral("Timer1"));

    // The close box, answered Cancel.
    fixture.env.messages().setNextAnswer(MsgAnswer::Cancel);
    // Answered Cancel, the close box leaves the window open and the clock running. It shows one
    // question with Ok and Cancel.
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(clock->isActive());
    ASSERT_EQ(fixture.env.messages().shown().size(), 1u);
    const auto& question = fixture.env.messages().shown()[0];
    EXPECT_EQ(question.text, QStringLiteral("시스템을 종료하시겠습니까?"));
    EXPECT_EQ(question.title, platform::InfoTitle);
    EXPECT_EQ(question.icon, platform::MsgIcon::Question);
    EXPECT_EQ(question.buttons, platform::MsgButtons::OkCancel);

    // The menu's exit closes the connection first; cancelled, the clock runs on.
    fixture.env.messages().setNextAnswer(MsgAnswer::Closed);
    MenuItem(window, QStringLiteral("TCXT"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(clock->isActive());
    EXPECT_FALSE(program::Program().DbConnection);

    // The toolbar's exit stops the clock for good.
    fixture.env.messages().setNextAnswer(MsgAnswer::Cancel);
    // With Cancel, the toolbar exit keeps the window and does not end the program, but the clock
    // does not start again.
    ToolbarButton(window, 2, QStringLiteral("TCXT"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(clock->isActive());
    EXPECT_FALSE(fixture.endedWith);

    // The next activation opens the connection again.
    MenuItem(window, QStringLiteral("Gy1"))->trigger();
    EXPECT_TRUE(program::Program().DbConnection);

    // Only the answer Ok ends the program, with code 0. It closes the connection and stops the
    // clock.
    fixture.env.messages().setNextAnswer(MsgAnswer::Ok);
    window->close();
    EXPECT_EQ(fixture.endedWith, 0);
    EXPECT_FALSE(program::Program().DbConnection);
    EXPECT_FALSE(clock->isActive());
}

TEST(MainWindow, LogoutShowsTheLoginWindowWithoutTheExitQuestion)
{
    ShellFixture fixture;
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));

    // The first logout question is answered Cancel, which keeps the main window and opens no login
    // window.
    fixture.env.messages().setNextAnswer(MsgAnswer::Cancel);
    MenuItem(window, QStringLiteral("YHZX"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(fixture.Find<LoginWindow>(), nullptr);

    // No answer is set for the second question, and the test expects this logout to go through.
    // The main window hides, a new login window shows 최고관리자 with an empty password, the connection
    // stays open, and the program keeps running.
    ToolbarButton(window, 1, QStringLiteral("YHZX"))->trigger();
    EXPECT_FALSE(window->isVisible());
    LoginWindow* login = fixture.Find<LoginWindow>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("최고관리자"));
    EXPECT_TRUE(login->findChild<QLineEdit*>(QStringLiteral("Text2"))->text().isEmpty());
    EXPECT_TRUE(program::Program().DbConnection);
    EXPECT_FALSE(fixture.endedWith);

    // Two logout questions, and no exit question.
    const auto& shown = fixture.env.messages().shown();
    ASSERT_EQ(shown.size(), 2u);
    // Both logout boxes must carry exactly these stored texts, with the Information icon. The list
    // holds no exit question.
    for (const auto& box : shown) {
        EXPECT_EQ(box.text, QStringLiteral("퀭횅땍\uF92B鬧饋찐？"));
        EXPECT_EQ(box.title, QStringLiteral("堂헙인포메이션"));
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
        EXPECT_EQ(box.buttons, platform::MsgButtons::OkCancel);
    }
}

TEST(MainWindow, HelpFileFollowsTheSeries)
{
    struct Case {
        const char* stored;
        const char* file;
    };
    // Gorse uses the same help file as Thorn, and every other series uses help.chm.
    const Case cases[] = {{"Moss시리즈", "help.chm"}, {"Gorse시리즈", "helpThorn.chm"}, {"Thorn시리즈", "helpThorn.chm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ShellFixture fixture;
        fixture.StoreSettings(QStringLiteral("sblb"), QString::fromUtf8(c.stored));
        QStringList started;
        // The opener records the path it is asked to open. It is removed after the trigger because
        // it captures `started` by reference.
        platform::SetDesktopOpener([&started](const QString& path) {
            started << path;
            return false; // not looked at
        });
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
        MenuItem(window, QStringLiteral("menuhelp"))->trigger();
        platform::SetDesktopOpener({});
        EXPECT_EQ(started, QStringList{QDir(fixture.env.programFolder()).filePath(QString::fromUtf8(c.file))});
        // Help opens a file, not a window, so nothing is recorded in fixture.opened.
        EXPECT_TRUE(fixture.opened.isEmpty());
    }
}
