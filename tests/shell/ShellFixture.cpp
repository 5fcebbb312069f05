/*
 * A fixture for the main-window tests. The constructor swaps the program's end handler and window
 * opener for recorders, and the destructor restores WindowCatalog::OpenModal and deletes any
 * top-level windows still alive. Helpers write gtsys and gtlogin through the fixture's
 * TestEnvironment and show a maximized MainWindow for a role. They also find menu actions,
 * toolbars, toolbar buttons and status labels by object name. MenuWindows and KeyWindows pair each
 * key with two window names, which tests compare against the opened list.
 */
#include "ShellFixture.h"

#include "platform/PasswordHash.h"
#include "program/ProgramState.h"
#include "program/WindowOpener.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

ShellFixture::ShellFixture()
{
    // Records the exit code instead of ending the process.
    program::SetEndProgramHandler([this](int code) { endedWith = code; });
    // Each request is recorded by name and never shown; the whileOpen hook, if set, runs during
    // the request so a test can act while that window counts as open.
    program::SetWindowOpener([this](const QString& window, QWidget*) {
        opened << window;
        if (whileOpen)
            whileOpen(window);
    });
}

ShellFixture::~ShellFixture()
{
    program::SetWindowOpener(WindowCatalog::OpenModal);
    // Windows left by a test go without their closing events.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!widget->parentWidget())
            windows << widget;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

void ShellFixture::StoreSettings(const QString& column, const QString& value)
{
    // column is one of the test's own literals, never outside input
    env.open()->exec(QStringLiteral("UPDATE gtsys SET %1 = ?").arg(column), {value});
}

void ShellFixture::DeleteSettingsRow()
{
    env.open()->exec(QStringLiteral("DELETE FROM gtsys"));
}

void ShellFixture::SetPassword(const QString& role, const QString& password)
{
    // Stores the hash of the password, never the plain text, for the one named role.
    env.open()->exec(QStringLiteral("UPDATE gtlogin SET psw = ? WHERE name = ?"),
                     {platform::HashPassword(password), role});
}

MainWindow* ShellFixture::ShowMain(const QString& role)
{
    // The role is set before the window is built; the caller gets the window, and if it is left
    // alive the destructor deletes it.
    program::Program().UserRole = role;
    auto* window = new MainWindow;
    window->showMaximized();
    return window;
}

bool EnabledWhenShown(QAction* action)
{
    // The action is shown briefly because a hidden QAction reports itself disabled; its earlier
    // visibility is then restored.
    const bool visible = action->isVisible();
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    action->setVisible(visible);
    return enabled;
}

QAction* MenuItem(QWidget* mainWindow, const QString& name)
{
    // The widget must be a QMainWindow, and only children of its menu bar are searched.
    return static_cast<QMainWindow*>(mainWindow)->menuBar()->findChild<QAction*>(name);
}

QToolBar* Toolbar(QWidget* mainWindow, int number)
{
    return mainWindow->findChild<QToolBar*>(QStringLiteral("Toolbar%1").arg(number));
}

QAction* ToolbarButton(QWidget* mainWindow, int toolbar, const QString& key)
{
    // Only direct children are searched, so actions owned by widgets or menus inside the toolbar
    // do not match.
    return Toolbar(mainWindow, toolbar)->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

QLabel* StatusPanel(QWidget* mainWindow, const QString& key)
{
    return mainWindow->findChild<QLabel*>(key);
}

// Each entry is a key followed by two window names; for RYNSZ and SJB the two names differ.
const std::vector<Opens> MenuWindows = {
    {"sbxz", "FrmSbXz", "FrmSbXz"},
    {"RYNSZ", "FrmRenyuan", "FrmZwjRenyuan"},
    {"DDNSZ", "Frmdidian", "Frmdidian"},
    {"SJB", "FrmShiJian", "FrmZwjSjsz"},
    {"BHSZ", "FrmBanghao", "FrmBanghao"},
    {"XTSZ", "FrmZwjXitong", "FrmZwjXitong"},
    {"dtsz", "FrmDtsz", "FrmDtsz"},
    {"XLSZ", "FrmXianlsz", "FrmXianlsz"},
    {"jhsz1", "FrmZwjJhsz", "FrmZwjJhsz"},
    {"XzDa", "FrmZwjXzda", "FrmZwjXzda"},
    {"DTJHSZ", "FrmDtjhsz", "FrmDtjhsz"},
    {"YSXLSZ", "FrmYxXlsz", "FrmYxXlsz"},
    {"WXXLSZ", "FrmWxXlsz", "FrmWxXlsz"},
    {"LLJL", "FrmLiuLan", "FrmLiuLan"},
    {"jhkh", "FrmZwjJhkh", "FrmZwjJhkh"},
    {"dtjhss", "Frmdtjhss", "Frmdtjhss"},
    {"YSXXLSS", "FrmYxXlss", "FrmYxXlss"},
    {"WSXXLSS", "FrmWxXlss", "FrmWxXlss"},
    {"CSH", "FrmInit", "FrmInit"},
    {"Gy1", "FrmGy", "FrmGy"},
};

// The keys differ from the menu keys; RYSZ maps to different windows than its menu counterpart
// does.
const std::vector<Opens> KeyWindows = {
    {"LLJL", "FrmLiuLan", "FrmLiuLan"},
    {"RYSZ", "FrmYxXlss", "FrmZwjJhkh"},
    {"DDSZ", "FrmWxXlss", "FrmWxXlss"},
    {"RENYUAN", "FrmRenyuan", "FrmZwjRenyuan"},
    {"CHANGSUO", "Frmdidian", "Frmdidian"},
    {"SHIJIAN", "FrmShiJian", "FrmZwjSjsz"},
    {"JIQI", "FrmBanghao", "FrmBanghao"},
};
