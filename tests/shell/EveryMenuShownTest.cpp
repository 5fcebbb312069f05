// An installation with "[menus] shown=all": every built entry of the main
// window within reach, under the same role, series and switch rules.

#include "ShellFixture.h"

#include "platform/Installation.h"
#include "program/ProgramState.h"
#include "shell/MainWindow.h"
#include "shell/SettingsWindow.h"
#include "shell/WindowCatalog.h"
#include "support/PlainUser.h"
#include "support/ScriptedSerialPort.h"
#include "support/WidgetLookup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>


namespace {

// The installation file as an administrator writes it.
void WriteMenusSetting(const QString& line)
{
    QFile file(platform::InstallationFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[menus]\n%1\n").arg(line).toUtf8());
}

void ShowEveryMenu()
{
    WriteMenusSetting(QStringLiteral("shown=all"));
    program::ReadShownMenusAtStart();
}

// The menu items the user can reach: shown, in a shown group.
QStringList ReachableItems(MainWindow* window)
{
    QStringList names;
    for (QAction* group : window->menuBar()->actions())
        if (group->isVisible())
            for (QAction* item : group->menu()->actions())
                if (item->isVisible())
                    names << item->objectName();
    return names;
}

QStringList ShownKeys(MainWindow* window)
{
    QStringList keys;
    for (QAction* button : Toolbar(window, 2)->actions())
        if (button->isVisible())
            keys << button->data().toString();
    return keys;
}

// The menu items the series hides: the plan items under the display reader's
// series, the display reader's items under every other.
const QStringList PlanItems = {"DTJHSZ", "YSXLSZ", "WXXLSZ", "dtjhss", "YSXXLSS", "WSXXLSS"};
const QStringList DisplayReaderItems = {"jhsz1", "XzDa", "jhkh"};

const QString Moss = QStringLiteral("Moss시리즈");
const QString Gorse = QStringLiteral("Gorse시리즈");
const QString Thorn = QStringLiteral("Thorn시리즈");

} // namespace

TEST(EveryMenuShown, EachEntryOpensItsWindowForTheTopAdministrator)
{
    // Logout, exit, backup, restore and help run no window.
    const QStringList otherItems = {"YHZX", "TCXT", "BFSJK", "HYSJK", "menuhelp"};
    for (const QString& series : {Moss, Gorse, Thorn}) {
        SCOPED_TRACE(series.toStdString());
        const bool displayReader = series == Thorn;
        ShellFixture fixture;
        ShowEveryMenu();
        fixture.StoreSettings(QStringLiteral("sblb"), series);
        fixture.StoreSettings(QStringLiteral("dzdt"), QStringLiteral("1"));
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));

        // Each entry the series keeps is reached, and opens its window.
        const auto open = [&](const Opens& entry, QAction* action, QStringList& reachable) {
            if ((displayReader ? PlanItems : DisplayReaderItems).contains(entry.name))
                return;
            reachable << entry.name;
            fixture.opened.clear();
            ASSERT_TRUE(action->isEnabled()) << entry.name;
            action->trigger();
            const QString expected = QString::fromUtf8(displayReader ? entry.displayReader : entry.polled);
            EXPECT_EQ(fixture.opened, QStringList{expected}) << entry.name;
            EXPECT_FALSE(WindowCatalog::Caption(expected).isEmpty()) << expected.toStdString();
        };

        QStringList expectedItems = otherItems;
        for (const Opens& entry : MenuWindows)
            open(entry, MenuItem(window, QString::fromLatin1(entry.name)), expectedItems);
        QStringList reachable = ReachableItems(window);
        reachable.sort();
        expectedItems.sort();
        EXPECT_EQ(reachable, expectedItems);

        QStringList expectedKeys = {"SJBF", "TCXT"};
        for (const Opens& entry : KeyWindows)
            open(entry, ToolbarButton(window, 2, QString::fromLatin1(entry.name)), expectedKeys);
        QStringList shownKeys = ShownKeys(window);
        shownKeys.sort();
        expectedKeys.sort();
        // The keys without a command, "XzxhEEE" and "SHIJIANS", stay hidden.
        EXPECT_EQ(shownKeys, expectedKeys);
        // Each shown key has its picture, so the band reads as one row of keys.
        for (const QString& key : shownKeys)
            EXPECT_FALSE(ToolbarButton(window, 2, key)->icon().isNull()) << key.toStdString();
        EXPECT_FALSE(Toolbar(window, 1)->isVisible());
    }
}

TEST(EveryMenuShown, RoleRulesHoldForWhatIsShown)
{
    // The shown entries each role finds greyed, menu items and keys of the
    // toolbar alike.
    const QStringList setUp = {"RYNSZ", "DDNSZ", "SJB", "BHSZ", "XTSZ", "BFSJK", "HYSJK", "CSH",
                               "JIQI", "RENYUAN", "CHANGSUO", "SHIJIAN", "SJBF", "RYSZ", "DDSZ"};
    struct Case {
        const char* role;
        QString series;
        QStringList greyed;
    };
    const Case cases[] = {
        {"최고관리자", Moss, {}},
        {"최고관리자", Thorn, {}},
        {"중간관리자", Moss, setUp},
        {"중간관리자", Thorn, setUp},
        {"일반관리자", Gorse, setUp + QStringList{"XLSZ"}},
        {"일반관리자", Thorn, setUp + QStringList{"XLSZ", "jhsz1", "XzDa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.series.toStdString());
        ShellFixture fixture;
        ShowEveryMenu();
        fixture.StoreSettings(QStringLiteral("sblb"), c.series);
        MainWindow* window = fixture.ShowMain(QString::fromUtf8(c.role));
        QStringList greyed;
        for (const QString& item : ReachableItems(window))
            if (!MenuItem(window, item)->isEnabled())
                greyed << item;
        for (const QString& key : ShownKeys(window))
            if (!ToolbarButton(window, 2, key)->isEnabled())
                greyed << key;
        greyed.sort();
        QStringList expected = c.greyed;
        expected.sort();
        EXPECT_EQ(greyed, expected);
    }
}

TEST(EveryMenuShown, FeatureSwitchesAndTheSeriesStillHideTheirItems)
{
    struct Case {
        QString series;
        const char* switches; // dzdt, the three plan switches
        bool map;
        bool plans; // the six plan items, against the display reader's three
    };
    const Case cases[] = {
        {Moss, "0", false, true},
        {Moss, "1", true, true},
        {Thorn, "1", true, false},
        {Thorn, "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series.toStdString() + " " + c.switches);
        ShellFixture fixture;
        ShowEveryMenu();
        fixture.StoreSettings(QStringLiteral("sblb"), c.series);
        for (const char* column : {"dzdt", "yxjhgn", "wxjhgn", "dtjhgn"})
            fixture.StoreSettings(QString::fromLatin1(column), QString::fromLatin1(c.switches));
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
        for (int activation = 0; activation < 2; ++activation) {
            const QStringList reachable = ReachableItems(window);
            EXPECT_EQ(reachable.contains("dtsz"), c.map);
            for (const QString& item : PlanItems)
                EXPECT_EQ(reachable.contains(item), c.plans) << item.toStdString();
            for (const QString& item : DisplayReaderItems)
                EXPECT_EQ(reachable.contains(item), !c.plans) << item.toStdString();
            MenuItem(window, QStringLiteral("LLJL"))->trigger(); // the activation after a window closes
        }
    }
}

// The top administrator turns the map item off and on in 시스템설정; the main
// window follows at its next load.
TEST(EveryMenuShown, SettingsWindowShowsTheSwitchesAndTheMapItemFollowsThem)
{
    ShellFixture fixture;
    ShowEveryMenu();
    fixture.StoreSettings(QStringLiteral("dzdt"), QStringLiteral("1"));
    program::Program().UserRole = QStringLiteral("최고관리자");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        {
            SettingsWindow settings(nullptr, std::make_unique<ScriptedSerialPort>());
            settings.show();
            auto* frame = Child<QGroupBox>(settings, "Frame3");
            EXPECT_TRUE(frame->isVisible());
            QStringList captions;
            for (const char* box : {"Check1", "Check2", "Check3", "Check4"})
                captions << Child<QCheckBox>(settings, box)->text();
            EXPECT_EQ(captions, QStringList({"전자지도 설정", "순서별설정", "무순서설정", "멀티데이계획설정"}));
            EXPECT_EQ(Child<QCheckBox>(settings, "Check1")->isChecked(), !on);
            Child<QCheckBox>(settings, "Check1")->setChecked(on);
            Click(settings, "Command1");
        }
        EXPECT_EQ(fixture.env.open()->scalar("SELECT dzdt FROM gtsys").toString(), on ? "1" : "0");
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
        EXPECT_EQ(ReachableItems(window).contains("dtsz"), on);
        delete window;
    }
}

TEST(EveryMenuShown, TheSettingIsReadAtStartAndAnUnknownValueIsNamed)
{
    struct Case {
        std::optional<QString> written; // nothing: no [menus] section
        bool all;
        bool notice;
    };
    const Case cases[] = {
        {std::nullopt, false, false},
        {QStringLiteral("delivered"), false, false},
        {QStringLiteral("all"), true, false},
        {QStringLiteral(" All "), true, false},
        {QStringLiteral("everything"), false, true},
        {QStringLiteral("all, delivered"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.value_or("(none)").toStdString());
        ShellFixture fixture;
        if (c.written)
            WriteMenusSetting(QStringLiteral("shown=") + *c.written);
        program::ReadShownMenusAtStart();
        EXPECT_EQ(program::EveryMenuShown(), c.all);
        const auto& shown = fixture.env.messages().shown();
        ASSERT_EQ(shown.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_TRUE(shown[0].text.contains(c.written->trimmed())) << shown[0].text.toStdString();
            EXPECT_TRUE(shown[0].text.contains(platform::InstallationFilePath()));
            EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral(
                "을(를) 알 수 없어 기본 메뉴로 시작합니다. 숨겨진 메뉴까지 모두 보이려면 shown=all, 기본 메뉴만 "
                "보이려면 shown=delivered 로 고치세요.")))
                << shown[0].text.toStdString();
            EXPECT_EQ(shown[0].title, platform::InfoTitle);
        }
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));
        EXPECT_EQ(ReachableItems(window).contains("XLSZ"), c.all);
        EXPECT_EQ(ShownKeys(window).contains("RYSZ"), c.all);
    }
}

// A file that is there but cannot be read is named with the path the program
// read, and the delivered menus are shown; a missing file (the default) says
// nothing, as the cases above show.
TEST(EveryMenuShown, AnInstallationFileThatCannotBeReadIsNamed)
{
    ShellFixture fixture;
    const QString path = platform::InstallationFilePath();
    ASSERT_TRUE(QDir().mkpath(path)); // a folder in its place
    program::ReadShownMenusAtStart();
    EXPECT_FALSE(program::EveryMenuShown());
    const auto& shown = fixture.env.messages().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(path)) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].title, platform::InfoTitle);
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Warning);
}

TEST(EveryMenuShown, AnInstallationFileItsUserMayNotReadIsNamed)
{
    // The superuser reads any file: when the tests run as root, a child that
    // became "nobody" reads it.
    const auto user = PlainUser::Find();
    if (!user)
        GTEST_SKIP() << "running as root, and there is no user \"nobody\" to read as";
    ShellFixture fixture;
    const QString path = platform::InstallationFilePath();
    WriteMenusSetting(QStringLiteral("shown=all"));
    ASSERT_TRUE(user->own(path));
    ASSERT_TRUE(user->reach(path));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const auto read = user->run([&] {
        program::ReadShownMenusAtStart();
        QByteArray result = program::EveryMenuShown() ? "all" : "delivered";
        for (const platform::MessageRequest& box : fixture.env.messages().shown())
            result += '\n' + box.text.toUtf8() + ' ' + box.title.value_or(QString()).toUtf8() + ' '
                      + QByteArray::number(int(box.icon));
        return result;
    });
    ASSERT_TRUE(read) << "the read as the user did not finish";
    const QList<QByteArray> lines = read->split('\n');
    ASSERT_EQ(lines.size(), 2) << read->toStdString();
    EXPECT_EQ(lines[0], "delivered");
    EXPECT_TRUE(lines[1].contains(path.toUtf8())) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(' ' + platform::InfoTitle.toUtf8() + ' ' + QByteArray::number(int(platform::MsgIcon::Warning))))
        << lines[1].toStdString();
}
