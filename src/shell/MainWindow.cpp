/*
 * Builds the home window from static tables: menu groups from MenuTree, the two toolbars from
 * CoveredToolbar and SeenToolbar, and named status-bar panels, then runs Load once from the
 * constructor. Every menu item and toolbar button looks up its command through MainCommands when
 * triggered, using the series in force at that moment, and Run carries it out. Load fills the
 * panels and the shared program state (series, port) from the settings row and applies the role
 * rules and feature switches. Activate runs at the first show and after each window opened by a
 * command: it sets the series-dependent menu items and rewrites the series into its run-time form.
 * MenuItem and Panel use map::at, so every name they are given must come from these tables.
 */
#include "shell/MainWindow.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "program/MainSettingsRow.h"
#include "program/ProgramState.h"
#include "program/WindowOpener.h"
#include "shell/DbMaintenance.h"
#include "shell/LoginWindow.h"
#include "shell/PortText.h"
#include "shell/ProgramAssets.h"
#include "shell/RoleRules.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPixmap>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <vector>

namespace {

// name is both the QAction's object name and the item name passed to MainCommands::ForMenuItem;
// shown is the visibility before "every menu shown" is applied.
struct MenuEntry {
    const char* name;
    const char* caption;
    bool shown;
};

// A group becomes one menu; when shown is false, its whole menu is hidden through its menuAction,
// whatever its items say.
struct MenuGroup {
    const char* name;
    const char* caption;
    bool shown;
    std::vector<MenuEntry> items;
};

// The menu bar as delivered: each group and item with its own visibility.
// The hidden ones hold the routes, plans and plan checks, the display
// reader's plans, archive download and assessment, help and about, the
// logout and the series chooser. An installation with "[menus] shown=all"
// shows every group and item; the series, the roles and the feature switches
// still hide or grey theirs at the load and at each activation.
const std::vector<MenuGroup>& MenuTree()
{
    // Built once on first use; the group order here is the order of the menu bar.
    static const std::vector<MenuGroup> tree = {
        {"CZY", "시스템(&T)", true,
         {{"YHZX", "痰빵鬧饋", false}, {"sbxz", "설비선택", false}, {"TCXT", "PG 종료", true}}},
        {"ZYSZ", "설정(&U)", true,
         {{"RYNSZ", "인원설정", true},
          {"DDNSZ", "장소설정", true},
          {"SJB", "사건설정", true},
          {"BHSZ", "리더기설정", true},
          {"XTSZ", "시스템설정", true},
          {"dtsz", "전자지도 설정", true}}},
        {"SZGN", "기능설정(&V)", false,
         {{"XLSZ", "노선설정", true},
          {"jhsz1", "계획설정", true},
          {"XzDa", "다운로드", true},
          {"DTJHSZ", "멀티데이계획설정", true},
          {"YSXLSZ", "순서별설정", true},
          {"WXXLSZ", "무순서설정", true}}},
        {"YHLL", "다운로드(&W)", false,
         {{"LLJL", "다운로드", true},
          {"jhkh", "계획점검", true},
          {"dtjhss", "멀티데이 계획실시", true},
          {"YSXXLSS", "순서별 계획실시", true},
          {"WSXXLSS", "무순서별 계획실시", true}}},
        {"SJCZ", "DB(&X)", true, {{"BFSJK", "백업", true}, {"HYSJK", "복원", true}, {"CSH", "초기화", true}}},
        {"gy", "도움(&G)", false, {{"menuhelp", "꾸鱗\uF95F켓", false}, {"Gy1", "관하여", true}}},
    };
    return tree;
}

// key is both the action's object name and its data, which the trigger and the role rules read
// back.
struct ToolButton {
    const char* key;
    const char* caption;
    bool shown;
    int icon; // picture number, 0 for none
};

// The hidden keys of the seen band that have a command (the plan checks)
// show where the installation shows every menu; the others stay hidden.
const std::vector<ToolButton> SeenToolbar = {
    {"JIQI", "리더기 설정", true, 13},   {"XzxhEEE", "설비선택", false, 0}, {"RENYUAN", "인원설정", true, 27},
    {"RYSZ", "순서별계획", false, 22},   {"DDSZ", "무순서별계획", false, 23}, {"CHANGSUO", "장소설정", true, 11},
    {"SHIJIAN", "사건설정", true, 31},   {"SHIJIANS", "사건설정", false, 31}, {"LLJL", "순찰기록", true, 9},
    {"SJBF", "DB 백업", true, 24},       {"TCXT", "P/G 종료", true, 7},
};

const std::vector<ToolButton> CoveredToolbar = {
    {"YHZX", "鬧饋", false, 0},          {"Xzxh", "설비선택", false, 0},     {"LLJL", "순찰기록", true, 9},
    {"RYSZ", "순서별계획", false, 0},    {"DDSZ", "무순서별계획", false, 0}, {"RENYUAN", "인원설정", true, 27},
    {"CHANGSUO", "장소설정", true, 11},  {"SHIJIAN", "사건설정", true, 31},  {"JIQI", "리더기 설정", true, 13},
    {"SJBF", "DB 백업", true, 24},       {"TCXT", "P/G 종료", true, 7},
};

// pixmap(size) may return a smaller picture than asked for, so it is scaled again; KeepAspectRatio
// keeps a non-square picture inside 32x32.
QIcon StandardPicture(const QStyle* style, QStyle::StandardPixmap which)
{
    // Some standard pictures come small; all buttons get the same size.
    const QSize size(32, 32);
    const QPixmap picture = style->standardIcon(which).pixmap(size);
    return QIcon(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The toolbar pictures, by their numbers.
QIcon ButtonIcon(const QStyle* style, int number)
{
    // Any number not listed, 0 included, gives an empty icon, so the button shows only its
    // caption.
    switch (number) {
    case 7: return StandardPicture(style, QStyle::SP_DialogCloseButton);
    case 9: return StandardPicture(style, QStyle::SP_FileDialogDetailedView);
    case 11: return StandardPicture(style, QStyle::SP_DriveNetIcon);
    case 13: return StandardPicture(style, QStyle::SP_ComputerIcon);
    case 22: return StandardPicture(style, QStyle::SP_FileDialogListView);
    case 23: return StandardPicture(style, QStyle::SP_FileDialogContentsView);
    case 24: return StandardPicture(style, QStyle::SP_DialogSaveButton);
    case 27: return StandardPicture(style, QStyle::SP_DirHomeIcon);
    case 31: return StandardPicture(style, QStyle::SP_MessageBoxWarning);
    default: return {};
    }
}

// The menu items whose visibility follows the series at every activation.
const char* const PlanItems[] = {"DTJHSZ", "YSXLSZ", "WXXLSZ", "dtjhss", "YSXXLSS", "WSXXLSS"};
// These items are shown only while the series is Thorn; PlanItems only while it is not.
const char* const DisplayReaderItems[] = {"jhsz1", "jhkh", "XzDa"};

// The system's general date-and-time text: the short date and the long time.
// The long time is taken without its time zone, as the desktop clock shows it.
QString ClockText(const QDateTime& now)
{
    // Uses the system locale's formats, so the text follows the desktop's regional settings.
    const QLocale locale = QLocale::system();
    // Matches a whole word of one or more "t" (the time-zone field of a Qt time format) together
    // with the spaces around it.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Example: "h:mm:ss AP t" becomes "h:mm:ss AP " and, once trimmed, "h:mm:ss AP".
    timeFormat.replace(zone, QStringLiteral(" "));
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), timeFormat.trimmed());
}

// Object name of the device-model panel, shared by Load, Activate and deviceModelText.
const QString SeriesPanel = QStringLiteral("sblb");

// A toolbar button takes its action's text as tooltip; these buttons show
// their captions and have none.
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows tooltip events; every other event goes on to the button.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

// The order matters: Load looks up panels, menu items and toolbar buttons by name, so all three
// must be built before it runs.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    // The window deletes itself once a close is accepted, at exit and at logout alike.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("컴퓨터순찰관리시스템"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setScaledContents(true);
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // A generated picture shows until Load manages to load the picture file.
    m_picture->setPixmap(QPixmap::fromImage(ProgramAssets::DevicePicture(QStringLiteral("T-Reed"))));
    setCentralWidget(m_picture);

    // Ticks once a second; Load starts it and ExitFromToolbar and closeEvent stop it.
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::TickClock);

    BuildMenus();
    BuildToolbars();
    BuildStatusBar();
    Load();
}

void MainWindow::BuildMenus()
{
    // An installation that shows every menu starts from all entries shown;
    // the switches and the series still hide theirs at the load and the
    // activation.
    const bool all = program::EveryMenuShown();
    for (const MenuGroup& group : MenuTree()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(group.caption));
        menu->setObjectName(QString::fromLatin1(group.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(group.name));
        menu->menuAction()->setVisible(group.shown || all);
        for (const MenuEntry& entry : group.items) {
            const QString name = QString::fromLatin1(entry.name);
            QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
            item->setObjectName(name);
            item->setVisible(entry.shown || all);
            // The command is looked up at each trigger, so a series changed after the build is
            // taken into account.
            connect(item, &QAction::triggered, this,
                    [this, name] { Run(MainCommands::ForMenuItem(name, program::Program().CurrentSeries)); });
            m_menuItems[name] = item;
        }
    }
    // The help item's key; it acts only while the item is shown.
    MenuItem(QStringLiteral("menuhelp"))->setShortcut(QKeySequence(Qt::Key_F1));
}

void MainWindow::BuildToolbars()
{
    // One filter serves both toolbars; the window owns it.
    auto* noToolTip = new NoToolTip(this);
    const auto fill = [this, noToolTip](QToolBar* toolbar, const std::vector<ToolButton>& buttons,
                                        MainCommands::Toolbar which, bool showEveryCommand) {
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolbar->setIconSize(QSize(32, 32));
        // The hidden toggle action keeps the toolbar out of the main window's context menu, so the
        // user cannot hide or reopen it.
        toolbar->toggleViewAction()->setVisible(false);
        for (const ToolButton& button : buttons) {
            const QString key = QString::fromLatin1(button.key);
            QAction* action = new QAction(ButtonIcon(style(), button.icon), QString::fromUtf8(button.caption), toolbar);
            action->setObjectName(key);
            action->setData(key);
            // Keys without a command stay hidden whatever the installation shows.
            action->setVisible(button.shown ||
                               (showEveryCommand &&
                                MainCommands::ForToolbarKey(which, key, program::Program().CurrentSeries).kind !=
                                    MainCommands::Kind::None));
            // widgetForAction returns the button only after the action has been added, hence this
            // order.
            toolbar->addAction(action);
            toolbar->widgetForAction(action)->installEventFilter(noToolTip);
            // which is captured so that ForToolbarKey can apply the rule that "SBXZ" runs only
            // from the seen toolbar.
            connect(action, &QAction::triggered, this, [this, action, which] {
                Run(MainCommands::ForToolbarKey(which, action->data().toString(), program::Program().CurrentSeries));
            });
        }
    };
    m_toolbar1 = new QToolBar(this);
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // false: only the buttons' own shown flags decide the covered band's visibility.
    fill(m_toolbar1, CoveredToolbar, MainCommands::Toolbar::Covered, false);
    addToolBar(Qt::TopToolBarArea, m_toolbar1);
    // The covered band is never seen; its buttons still follow the rules.
    m_toolbar1->hide();

    m_toolbar2 = new QToolBar(this);
    m_toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    // Visibility is decided here, at construction, before Load has read the series; only whether a
    // key has any command counts, which does not depend on the series.
    fill(m_toolbar2, SeenToolbar, MainCommands::Toolbar::Seen, program::EveryMenuShown());
    addToolBar(Qt::TopToolBarArea, m_toolbar2);
}

void MainWindow::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Each panel is registered under its key, the name Panel() looks up.
    const auto addPanel = [this, bar](const QString& key, const QString& text, int stretch) {
        auto* panel = new QLabel(text, bar);
        panel->setObjectName(key);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        bar->addWidget(panel, stretch);
        m_panels[key] = panel;
        return panel;
    };
    const QString title = QStringLiteral("컴퓨터순찰관리시스템 ");
    // The title panel does not stretch; the other four share the rest of the width in the ratio
    // 2:2:1:1.
    addPanel(QStringLiteral("Panel1"), title, 0)->setToolTip(title);
    addPanel(QStringLiteral("sqgs"), QString(), 2);
    addPanel(SeriesPanel, QString(), 2);
    addPanel(QStringLiteral("Sysdata"), QString(), 1);
    addPanel(QStringLiteral("yonghu"), QString(), 1)->setToolTip(QStringLiteral("뎠품痰빵"));
}

// The database is opened before the settings row is read; the clock is ticked at once so the time
// panel is not blank for the first second.
void MainWindow::Load()
{
    program::ProgramState& state = program::Program();
    program::OpenDatabase();
    m_clock->start();
    TickClock();
    // Cleared so that a close, from now on, asks for confirmation.
    m_loggingOut = false;

    const QString role = state.UserRole.trimmed();
    Panel(QStringLiteral("yonghu"))->setText(QStringLiteral("현재사용자 ") + role);
    // Role rules only enable or disable entries; withheld entries stay visible but greyed.
    ApplyRoleRules(role);

    try {
        // An empty result means no settings row; the else branch then sets fixed defaults.
        if (const auto row = program::MainSettingsRow::Read(state.DbConnection)) {
            Panel(QStringLiteral("sqgs"))->setText(QStringLiteral("본 프로그램 권한여부 ") + row->company);
            Panel(SeriesPanel)->setText(QStringLiteral("설비모델 ") + row->series);
            state.CurrentSeries = row->series;
            // A switch missing from the row keeps its current value, initially 0, which hides its
            // items.
            m_mapSwitch = row->mapSwitch.value_or(m_mapSwitch);
            m_orderedSwitch = row->orderedSwitch.value_or(m_orderedSwitch);
            m_unorderedSwitch = row->unorderedSwitch.value_or(m_unorderedSwitch);
            m_multiDaySwitch = row->multiDaySwitch.value_or(m_multiDaySwitch);
            if (state.CurrentSeries == program::Series::Thorn)
                ToolbarButton(m_toolbar1, QStringLiteral("Xzxh"))->setVisible(false);
            // Example: "COM3" gives "3"; a text with no number from 1 to 12 keeps the port already
            // in state.
            state.ComPort = ComPortFromPortText(row->portText, state.ComPort);
        } else {
            Panel(QStringLiteral("sqgs"))->setText(QStringLiteral("본 프로그램 권한여부："));
            state.ComPort = QStringLiteral("1");
        }
    } catch (const platform::DbError&) {
        // The window comes up without the settings; the next steps still run.
    }

    // The file is taken from the program folder; when it does not load, the generated picture
    // stays.
    setDevicePicture(QStringLiteral("\\Reed.jpg"));
    ApplyFeatureSwitches();
}

void MainWindow::ApplyRoleRules(const QString& role)
{
    for (const auto& [name, item] : m_menuItems)
        item->setEnabled(!RoleRules::MenuItemWithheld(role, name));
    for (QToolBar* toolbar : {m_toolbar1, m_toolbar2})
        for (QAction* button : toolbar->actions())
            button->setEnabled(!RoleRules::ToolbarKeyWithheld(role, button->data().toString()));
}

void MainWindow::ApplyFeatureSwitches()
{
    // Only a value of exactly 0 hides the items; any other value leaves their visibility as it is
    // and never shows them.
    const auto hideWhenOff = [this](int value, std::initializer_list<const char*> items) {
        if (value != 0)
            return;
        for (const char* item : items)
            MenuItem(QString::fromLatin1(item))->setVisible(false);
    };
    hideWhenOff(m_mapSwitch, {"dtsz"});
    hideWhenOff(m_orderedSwitch, {"YSXLSZ", "YSXXLSS"});
    hideWhenOff(m_unorderedSwitch, {"WXXLSZ", "WSXXLSS"});
    hideWhenOff(m_multiDaySwitch, {"dtjhss", "DTJHSZ"});
}

// Reopens the database at every activation, before reading the series.
void MainWindow::Activate()
{
    program::ProgramState& state = program::Program();
    program::OpenDatabase();

    const QString series = state.CurrentSeries.trimmed();
    const bool displayReader = series == program::Series::Thorn;
    for (const char* item : PlanItems)
        MenuItem(QString::fromLatin1(item))->setVisible(!displayReader);
    for (const char* item : DisplayReaderItems)
        MenuItem(QString::fromLatin1(item))->setVisible(displayReader);
    // Hidden at every activation, whatever the series.
    ToolbarButton(m_toolbar1, QStringLiteral("Xzxh"))->setVisible(false);
    if (displayReader) {
        Panel(SeriesPanel)->setText(QStringLiteral("설비모델") + series);
        // The covered toolbar's plan button gets a new caption only in the Thorn series.
        ToolbarButton(m_toolbar1, QStringLiteral("RYSZ"))->setText(QStringLiteral("점검"));
    } else {
        // For every series but Thorn the panel shows the same fixed text.
        Panel(SeriesPanel)->setText(QStringLiteral("설비 모델: T-Reed시리즈"));
    }

    // While the program runs, the contact and RFID series all count as "0".
    if (series != program::Series::Thorn && series != program::Series::Gorse)
        state.CurrentSeries = program::Series::Polled;
}

// Later activations come from Run, after each window opened by a command.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The activation follows the load as soon as the window is first shown.
    if (!m_shownOnce) {
        m_shownOnce = true;
        Activate();
    }
}

void MainWindow::TickClock()
{
    // Called by the one-second timer and once by Load.
    Panel(QStringLiteral("Sysdata"))->setText(ClockText(platform::Now()));
}

void MainWindow::Run(const MainCommands::Command& command)
{
    using MainCommands::Kind;
    switch (command.kind) {
    case Kind::OpenWindow:
        // Activate runs once OpenWindow has returned, so the menus and series are refreshed after
        // that window.
        program::OpenWindow(command.window, this);
        Activate();
        break;
    case Kind::Logout: Logout(); break;
    case Kind::ExitFromMenu:
        program::CloseDatabase();
        close();
        break;
    case Kind::ExitFromToolbar:
        // The clock is stopped before the database is closed and the close is asked for;
        // closeEvent then stops it again.
        m_clock->stop();
        program::CloseDatabase();
        close();
        break;
    case Kind::Backup: DbMaintenance::BackupDatabase(this); break;
    case Kind::Restore: DbMaintenance::RestoreDatabase(this); break;
    case Kind::Help: OpenHelp(); break;
    // Menu items and keys that have no command arrive here and do nothing.
    case Kind::None: break;
    }
}

void MainWindow::Logout()
{
    if (platform::ShowMessage(this, QStringLiteral("퀭횅땍\uF92B鬧饋찐？"), QStringLiteral("堂헙인포메이션"),
                              platform::MsgIcon::Information, platform::MsgButtons::OkCancel) !=
        platform::MsgAnswer::Ok)
        return;
    // Set before close() so that closeEvent accepts without asking and without ending the program.
    m_loggingOut = true;
    // The connection stays open; the login window's load takes it over.
    close();
    // close() only schedules the deletion of this window, so the code after it still runs; the
    // login window has no parent and outlives this one.
    auto* login = new LoginWindow;
    login->show();
}

void MainWindow::OpenHelp()
{
    // Only the Polled series gets help.chm; Thorn, Gorse and any other series get helpThorn.chm.
    const QString file = program::Program().CurrentSeries.trimmed() == program::Series::Polled
                             ? QStringLiteral("\\help.chm")
                             : QStringLiteral("\\helpThorn.chm");
    // Started without a shell and not awaited; its result is not looked at.
    platform::OpenWithDesktop(platform::ProgramFile(file));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // At logout the program keeps running and the database stays open.
    if (m_loggingOut) {
        event->accept();
        return;
    }
    if (platform::ShowMessage(this, QStringLiteral("시스템을 종료하시겠습니까?"), platform::InfoTitle,
                              platform::MsgIcon::Question, platform::MsgButtons::OkCancel) !=
        platform::MsgAnswer::Ok) {
        // Ignoring the event keeps the window open with the clock still running.
        event->ignore();
        return;
    }
    m_clock->stop();
    program::CloseDatabase();
    event->accept();
    // Runs after the event is accepted, once the clock and the database are shut down.
    program::EndProgram(0);
}

QString MainWindow::deviceModelText() const
{
    // Returns the panel text as Load or the last Activate set it.
    return Panel(SeriesPanel)->text();
}

void MainWindow::setDevicePicture(const QString& file)
{
    // A missing or unreadable picture leaves the one shown.
    QPixmap picture;
    if (picture.load(platform::ProgramFile(file)))
        m_picture->setPixmap(picture);
}

// Throws std::out_of_range for a name that is not in MenuTree.
QAction* MainWindow::MenuItem(const QString& name) const
{
    return m_menuItems.at(name);
}

QAction* MainWindow::ToolbarButton(QToolBar* toolbar, const QString& key) const
{
    // Finds the action by its object name among the toolbar's direct children, since each action
    // is created with the toolbar as its parent; returns null when none matches.
    return toolbar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

QLabel* MainWindow::Panel(const QString& key) const
{
    // Throws std::out_of_range for a key that BuildStatusBar did not add.
    return m_panels.at(key);
}
