/*
 * Tests MainCommands, which maps a menu item's or toolbar key's name, together with the current
 * series, to a Command. The first test triggers every entry of the MenuWindows and KeyWindows
 * tables on a shown MainWindow and compares the window names recorded in fixture.opened. Each
 * entry gives one window for the Thorn series and one for the other series. The second test calls
 * ForMenuItem and ForToolbarKey directly for commands that open no window. The about box test
 * swaps in the real WindowCatalog opener and reads the modal box from a zero-delay timer.
 */
#include "ShellFixture.h"

#include "program/ProgramState.h"
#include "program/WindowOpener.h"
#include "shell/AboutWindow.h"
#include "shell/MainCommands.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using MainCommands::Kind;
using MainCommands::Toolbar;

TEST(MainCommands, EachItemAndKeyOpensItsWindowPerSeries)
{
    // A fresh fixture is made for each series. The series is stored before ShowMain so that the
    // window reads it when it loads.
    for (const char* stored : {"Fern시리즈", "Thorn시리즈"}) {
        SCOPED_TRACE(stored);
        // Only the Thorn series selects the displayReader column of the tables. Every other value
        // selects the polled column.
        const bool displayReader = QString::fromUtf8(stored) == program::Series::Thorn;
        ShellFixture fixture;
        fixture.StoreSettings(QStringLiteral("sblb"), QString::fromUtf8(stored));
        MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));

        for (const Opens& item : MenuWindows) {
            // Clearing before each trigger makes every comparison see exactly the one window that
            // trigger opened.
            fixture.opened.clear();
            MenuItem(window, QString::fromLatin1(item.name))->trigger();
            EXPECT_EQ(fixture.opened, QStringList{displayReader ? item.displayReader : item.polled}) << item.name;
        }
        // Both toolbars must map each shared key to the same window.
        for (int toolbar : {1, 2}) {
            for (const Opens& key : KeyWindows) {
                fixture.opened.clear();
                ToolbarButton(window, toolbar, QString::fromLatin1(key.name))->trigger();
                EXPECT_EQ(fixture.opened, QStringList{displayReader ? key.displayReader : key.polled})
                    << "Toolbar" << toolbar << " " << key.name;
            }
        }
        // Across these three triggers only one window may open: the chooser from toolbar 1's Xzxh.
        // The two toolbar 2 keys must open nothing.
        fixture.opened.clear();
        ToolbarButton(window, 1, QStringLiteral("Xzxh"))->trigger();
        ToolbarButton(window, 2, QStringLiteral("XzxhEEE"))->trigger();
        ToolbarButton(window, 2, QStringLiteral("SHIJIANS"))->trigger();
        EXPECT_EQ(fixture.opened, QStringList{"FrmSbXz"});
    }
}

TEST(MainCommands, CommandsThatOpenNoWindow)
{
    // "0" is the run-time form that CurrentSeries takes for the ordinary series, as the MainWindow
    // tests show.
    const QString series = QStringLiteral("0");
    EXPECT_EQ(MainCommands::ForMenuItem("BFSJK", series).kind, Kind::Backup);
    EXPECT_EQ(MainCommands::ForToolbarKey(Toolbar::Seen, "SJBF", series).kind, Kind::Backup);
    EXPECT_EQ(MainCommands::ForToolbarKey(Toolbar::Covered, "SJBF", series).kind, Kind::Backup);
    EXPECT_EQ(MainCommands::ForMenuItem("HYSJK", series).kind, Kind::Restore);
    EXPECT_EQ(MainCommands::ForMenuItem("menuhelp", series).kind, Kind::Help);
    EXPECT_EQ(MainCommands::ForMenuItem("YHZX", series).kind, Kind::Logout);
    EXPECT_EQ(MainCommands::ForToolbarKey(Toolbar::Covered, "YHZX", series).kind, Kind::Logout);
    // The menu exit and the toolbar exit are different kinds. The MainWindow tests show that they
    // differ in closing the connection and stopping the clock.
    EXPECT_EQ(MainCommands::ForMenuItem("TCXT", series).kind, Kind::ExitFromMenu);
    EXPECT_EQ(MainCommands::ForToolbarKey(Toolbar::Seen, "TCXT", series).kind, Kind::ExitFromToolbar);

    // Only the seen toolbar knows "SBXZ"; keys are compared exactly.
    EXPECT_EQ(MainCommands::ForToolbarKey(Toolbar::Seen, "SBXZ", series),
              (MainCommands::Command{Kind::OpenWindow, "FrmSbXz"}));
    // Lower case, a trailing space and the empty key all fall through to None.
    for (const char* key : {"SBXZ", "jiqi", "JIQI ", "XzxhEEE", "SHIJIANS", ""})
        EXPECT_EQ(MainCommands::ForToolbarKey(Toolbar::Covered, key, series).kind, Kind::None) << key;
    // Group items only open their submenus.
    for (const char* group : {"CZY", "ZYSZ", "SZGN", "YHLL", "SJCZ", "gy"})
        EXPECT_EQ(MainCommands::ForMenuItem(group, series).kind, Kind::None) << group;
}

TEST(MainCommands, AboutBox)
{
    ShellFixture fixture;
    // This replaces the fixture's recording opener, so fixture.opened stays empty in this test.
    program::SetWindowOpener(WindowCatalog::OpenModal); // the real about box this time
    MainWindow* window = fixture.ShowMain(QStringLiteral("최고관리자"));

    QString title;
    QStringList texts;
    QString fontFamily;
    int pointSize = 0;
    // The trigger below blocks inside the modal box's own event loop. This zero-delay timer runs
    // inside that loop: it reads the box and then clicks OK, which lets trigger return. If the
    // ASSERT fails, it leaves only the lambda, and the empty values then fail the checks below.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (const char* name : {"Label1", "Label2"})
            texts << box->findChild<QLabel*>(QString::fromLatin1(name))->text();
        fontFamily = box->findChild<QLabel*>(QStringLiteral("Label1"))->font().family();
        pointSize = box->findChild<QLabel*>(QStringLiteral("Label1"))->font().pointSize();
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("Command1"));
        texts << ok->text();
        ok->click();
    });
    // The series is set to Fern just before opening the box, so that the "0" checked at the end
    // can only come from the activation that follows the box closing.
    program::Program().CurrentSeries = QStringLiteral("Fern시리즈");
    MenuItem(window, QStringLiteral("Gy1"))->trigger();

    EXPECT_EQ(title, QStringLiteral("관하여"));
    EXPECT_EQ(texts, QStringList({"순찰기계관리시스템", "Version A1.0", "확인"}));
    EXPECT_EQ(fontFamily, QStringLiteral("궁서"));
    EXPECT_EQ(pointSize, 18);
    // Closing it activates the main window.
    EXPECT_EQ(program::Program().CurrentSeries, QStringLiteral("0"));
}
