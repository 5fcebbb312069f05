#pragma once

#include "shell/MainCommands.h"
#include "shell/MainWindowFace.h"

#include <QMainWindow>

#include <map>

class QLabel;
class QTimer;
class QToolBar;

// The program's home window: menus, toolbar, status bar with the clock and the
// device picture. Every other window opens modally from here, and each time
// one closes the window is activated again (fresh connection, the menus of
// the series, the series brought into its run-time form).
class MainWindow : public QMainWindow, public MainWindowFace {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // MainWindowFace
    QString deviceModelText() const override;
    void setDevicePicture(const QString& file) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();

    void Load();
    void Activate();
    void ApplyRoleRules(const QString& role);
    void ApplyFeatureSwitches();
    void TickClock();

    void Run(const MainCommands::Command& command);
    void Logout();
    void OpenHelp();

    QAction* MenuItem(const QString& name) const;
    QAction* ToolbarButton(QToolBar* toolbar, const QString& key) const;
    QLabel* Panel(const QString& key) const;

    QToolBar* m_toolbar1 = nullptr; // covered by m_toolbar2; keeps its own button states
    QToolBar* m_toolbar2 = nullptr; // the toolbar the user sees
    QLabel* m_picture = nullptr;
    QTimer* m_clock = nullptr;
    std::map<QString, QAction*> m_menuItems;
    std::map<QString, QLabel*> m_panels;

    bool m_loggingOut = false;
    bool m_shownOnce = false;
    // Feature switches as read at the load: 0 hides their menu items.
    int m_mapSwitch = 0;
    int m_orderedSwitch = 0;
    int m_unorderedSwitch = 0;
    int m_multiDaySwitch = 0;
};
