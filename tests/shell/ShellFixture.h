#pragma once

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

class MainWindow;
class QAction;
class QLabel;
class QToolBar;

// A private program folder and database for a window test, with the program's
// ending recorded instead of carried out and every window opened by name
// recorded instead of shown.
class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    TestEnvironment env;
    std::optional<int> endedWith;   // the code EndProgram was called with
    QStringList opened;             // windows opened by name, in order
    std::function<void(const QString& window)> whileOpen; // runs while a window is "open"

    // Stores the settings row's columns (only the ones given change).
    void StoreSettings(const QString& column, const QString& value);
    void DeleteSettingsRow();
    void SetPassword(const QString& role, const QString& password);

    // Logs in as role (UserRole) and shows a main window as the login does.
    MainWindow* ShowMain(const QString& role);

    // Top-level windows of a class that are still alive and not closed.
    template <class Window>
    Window* Find() const;
};

// The window each menu item or toolbar key opens: {name, for series "0", for
// "Thorn시리즈"}.
struct Opens {
    const char* name;
    const char* polled;
    const char* displayReader;
};
// Every menu item that opens a window.
extern const std::vector<Opens> MenuWindows;
// Keys on both toolbars that open a window.
extern const std::vector<Opens> KeyWindows;

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Whether the action can be used once shown: Qt greys every hidden action, so
// it is shown for the look and hidden again.
bool EnabledWhenShown(QAction* action);

QAction* MenuItem(QWidget* mainWindow, const QString& name);
QToolBar* Toolbar(QWidget* mainWindow, int number);
QAction* ToolbarButton(QWidget* mainWindow, int toolbar, const QString& key);
QLabel* StatusPanel(QWidget* mainWindow, const QString& key);

template <class Window>
Window* ShellFixture::Find() const
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}
