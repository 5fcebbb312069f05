/*
 * The routes window: a left column with the route chooser, the checkpoint checklist and the
 * editable route-name grid, set beside a preview list that sits above the stop grid. Every
 * database step goes through a fresh RouteStore built from the program's connection and series.
 * Run wraps the writing operations so that a DbError becomes a warning and the window carries on.
 * After each change the affected lists are reloaded from the database, and writes in the
 * route-name grid reload the chooser through dataChanged. The left column's width is measured on
 * each load and shared out on each resize until the user drags the splitter.
 */
#include "plans/RoutesWindow.h"

#include "plans/RoutePreview.h"
#include "plans/RouteStore.h"
#include "platform/EditableTableModel.h"
#include "platform/ListFit.h"
#include "platform/ListGrid.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace plans {

namespace {

using platform::Px;

// Widths in twips. FitLeftColumn gives the left column its share of the splitter in the ratio 2280
// to 8715, unless its names need more.
constexpr int StopGridWidth = 8715;
constexpr int LeftColumnWidth = 2280;

// Column of the stop grid and the route-name grid that holds the route name.
constexpr int RouteNameColumn = 0;

// Shared by every deletion. Each deletion runs in one transaction, so a failure removes nothing.
const QString DeleteFailed = QStringLiteral("삭제하지 못했습니다. 아무것도 지우지 않았습니다.");

QString RouteNameOfCurrentRow(const platform::GridView& grid)
{
    // With no current row the index is invalid, and the result is an empty name. Callers check the
    // row's id before they use it.
    return grid.model()->index(grid.currentIndex().row(), RouteNameColumn).data().toString().trimmed();
}

bool AnsweredYes(QWidget* parent, const QString& question)
{
    // No is the default answer, so pressing Enter alone deletes nothing.
    return platform::ShowMessage(parent, question, platform::InfoTitle, platform::MsgIcon::Question,
                                 platform::MsgButtons::YesNo, platform::MsgAnswer::No)
        == platform::MsgAnswer::Yes;
}

} // namespace

RoutesWindow::RoutesWindow(QWidget* parent) : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmXianlsz"));
    setWindowTitle(QStringLiteral("노선선택"));
    resize(Px(11280), Px(7785));

    // The database is opened before the controls and the loads, which read through
    // program::Program().DbConnection.
    program::OpenDatabase();
    BuildControls();
    // This load also fills the stop grid, so the controls must be built first.
    LoadRoutesAndCheckpoints();
    LoadRouteNameGrid();
}

RoutesWindow::~RoutesWindow() = default;

void RoutesWindow::BuildControls()
{
    const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), QStringLiteral("노선입력"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("b"), QStringLiteral("기록삭제"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("d"), QStringLiteral("전부 삭제"), QStyle::SP_TrashIcon},
        {QStringLiteral("e"), QStringLiteral("돌아가기"), QStyle::SP_DialogCloseButton}};
    // The toolbar reports 1-based positions, and the lambda keeps its own copy of keys for the
    // lookup.
    QToolBar* toolbar = platform::MakeToolbar(this, Px(420), keys, [this, keys](int position) { RunKey(keys[position - 1].key); });

    // The left column (route chooser, checkpoints, route names) beside the
    // preview and the stop grid. It is as wide as its names need, takes its
    // share of an enlarged window, and the user may drag its border.
    auto* columns = m_columns = new QSplitter(Qt::Horizontal, this);
    columns->setObjectName(QStringLiteral("ColumnSplit"));
    // The splitter starts 450 twips down, below the 420-twip toolbar.
    columns->setGeometry(Px(120, 450, LeftColumnWidth + 45 + StopGridWidth, 7260));
    columns->setChildrenCollapsible(false);
    // Once set, the flag is never cleared, so from then on FitLeftColumn leaves the user's width
    // alone.
    connect(columns, &QSplitter::splitterMoved, this, [this] { m_columnDragged = true; });
    BuildLeftColumn(columns);
    BuildPreviewAndStops(columns);
    // The left column starts at 2280 twips, and the rest of the splitter goes to the preview and
    // the stop grid.
    columns->setSizes({Px(LeftColumnWidth), columns->width() - columns->handleWidth() - Px(LeftColumnWidth)});

    // The columns take the room; in the left one the checkpoint list gets the extra height.
    Grows(toolbar, Wider);
    Grows(columns, TakesRoom);
}

void RoutesWindow::BuildLeftColumn(QSplitter* columns)
{
    auto* leftColumn = new QWidget(columns);
    auto* leftLayout = new QVBoxLayout(leftColumn);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(Px(60));

    auto* chooserFrame = m_chooserFrame = new QGroupBox(leftColumn);
    chooserFrame->setObjectName(QStringLiteral("Frame1"));
    m_routeChooser = new QComboBox(chooserFrame);
    m_routeChooser->setObjectName(QStringLiteral("Combo1"));
    // Not editable, so only stored names can be chosen. activated fires on a user's pick, not on
    // the setCurrentIndex a reload makes.
    m_routeChooser->setEditable(false);
    m_routeChooser->setFixedHeight(Px(330));
    connect(m_routeChooser, &QComboBox::activated, this, &RoutesWindow::RouteChosen);
    // The fits measure the width that the longest name needs. LoadRoutesAndCheckpoints reads it
    // after each fill.
    m_chooserFit = new platform::ListFit(m_routeChooser);

    m_checkpoints = new QListWidget(chooserFrame);
    m_checkpoints->setObjectName(QStringLiteral("List1"));
    m_checkpointFit = new platform::ListFit(m_checkpoints);

    m_tickAll = new QCheckBox(QStringLiteral("모든 장소 선택"), chooserFrame);
    m_tickAll->setObjectName(QStringLiteral("Check1"));
    m_tickAll->setFixedHeight(Px(300));
    connect(m_tickAll, &QCheckBox::clicked, this, &RoutesWindow::TickAllClicked);
    auto* chooserLayout = new QVBoxLayout(chooserFrame);
    chooserLayout->setContentsMargins(Px(75), Px(75), Px(75), Px(75));
    chooserLayout->setSpacing(Px(90));
    chooserLayout->addWidget(m_routeChooser);
    // Stretch 1 gives the checklist every extra pixel of height in the frame.
    chooserLayout->addWidget(m_checkpoints, 1);
    chooserLayout->addWidget(m_tickAll);

    auto* nameFrame = new QGroupBox(QStringLiteral("노선명칭 설정"), leftColumn);
    nameFrame->setObjectName(QStringLiteral("Frame2"));
    nameFrame->setFixedHeight(Px(2940));
    m_routeGrid = new platform::ListGrid(nameFrame);
    m_routeGrid->setObjectName(QStringLiteral("DataGrid2"));
    m_routeGrid->verticalHeader()->setDefaultSectionSize(Px(300));
    auto* add = new QPushButton(QStringLiteral("추가"), nameFrame);
    add->setObjectName(QStringLiteral("Command8"));
    add->setFixedHeight(Px(375));
    connect(add, &QPushButton::clicked, this, &RoutesWindow::AddRoute);
    auto* remove = new QPushButton(QStringLiteral("삭제"), nameFrame);
    remove->setObjectName(QStringLiteral("Command9"));
    remove->setFixedHeight(Px(375));
    connect(remove, &QPushButton::clicked, this, &RoutesWindow::DeleteRoute);
    // The column may be narrower than the style's button and chooser widths.
    for (QWidget* narrow : std::initializer_list<QWidget*>{add, remove, m_routeChooser})
        narrow->setMinimumWidth(Px(600));
    auto* nameButtons = new QHBoxLayout;
    nameButtons->setSpacing(Px(90));
    nameButtons->addWidget(add);
    nameButtons->addWidget(remove);
    auto* nameLayout = new QVBoxLayout(nameFrame);
    nameLayout->setContentsMargins(Px(75), Px(75), Px(75), Px(75));
    nameLayout->setSpacing(Px(75));
    nameLayout->addWidget(m_routeGrid, 1);
    nameLayout->addLayout(nameButtons);

    leftLayout->addWidget(chooserFrame, 1);
    leftLayout->addWidget(nameFrame);
}

void RoutesWindow::BuildPreviewAndStops(QSplitter* columns)
{
    // The preview with its key above the stop grid, split by a handle that
    // the user drags down to read a long preview whole.
    auto* split = m_split = new QSplitter(Qt::Vertical, columns);
    split->setObjectName(QStringLiteral("PreviewSplit"));
    split->setChildrenCollapsible(false);
    auto* previewPane = new QWidget(split);
    m_preview = new QListWidget(previewPane);
    m_preview->setObjectName(QStringLiteral("List2"));
    auto* preview = new QPushButton(QStringLiteral("미리보기"), previewPane);
    preview->setObjectName(QStringLiteral("Command6"));
    preview->setFixedSize(Px(1215), Px(345));
    connect(preview, &QPushButton::clicked, this, &RoutesWindow::ShowPreview);
    auto* previewLayout = new QVBoxLayout(previewPane);
    previewLayout->setContentsMargins(Px(15), 0, 0, Px(30));
    previewLayout->setSpacing(Px(30));
    previewLayout->addWidget(m_preview, 1);
    previewLayout->addWidget(preview, 0, Qt::AlignRight);

    m_stopGrid = new platform::ListGrid(split);
    m_stopGrid->setObjectName(QStringLiteral("DataGrid1"));
    m_stopGrid->verticalHeader()->setDefaultSectionSize(Px(300));
    // The preview pane starts at 1545 twips and the stop grid at 5715 twips, less the handle.
    split->setSizes({Px(1995 - 450), Px(5715) - split->handleWidth()});
}

void RoutesWindow::resizeEvent(QResizeEvent* event)
{
    // The base class lays out first, so FitLeftColumn measures the splitter at its new width.
    platform::GrowingDialog::resizeEvent(event);
    FitLeftColumn();
}

void RoutesWindow::FitLeftColumn()
{
    // The stop grid keeps most of the window; a name wider than that shows
    // whole in its tooltip.
    constexpr double MostShare = 0.4;
    if (!m_columns || m_columnDragged)
        return;
    const int room = m_columns->width() - m_columns->handleWidth();
    const int share = room * LeftColumnWidth / (LeftColumnWidth + StopGridWidth);
    // The upper bound is raised to share so that clamp never gets a maximum below its minimum. For
    // example, with room 1000, share is 207 and the cap is 400, so a names width of 300 gives 300,
    // 500 gives 400 and 100 gives 207.
    const int left = std::clamp(m_namesWidth, share, std::max(share, int(room * MostShare)));
    // setSizes is skipped when the column already has that width.
    if (m_columns->sizes().value(0) != left)
        m_columns->setSizes({left, room - left});
}

QVariant RoutesWindow::CurrentStopId() const
{
    return m_stopGrid->currentId();
}

QVariant RoutesWindow::CurrentRouteId() const
{
    return m_routeGrid->currentId();
}

RouteStore RoutesWindow::Store() const
{
    // The store is built on each call, so it always uses the program's current series.
    return RouteStore(program::Program().DbConnection, program::Program().CurrentSeries);
}

std::optional<QString> RoutesWindow::ChosenRoute() const
{
    // Each load leaves the index at -1. A blank name also counts as no route, and the stop grid
    // then lists the whole series.
    if (m_routeChooser->currentIndex() < 0)
        return std::nullopt;
    const QString name = m_routeChooser->currentText().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// The store is built inside the try, so a DbError from any part of the work is logged to stderr
// and shown as the warning, and Run returns false. Other exceptions pass through.
bool RoutesWindow::Run(const QString& failure, const std::function<void(RouteStore&)>& operation)
{
    try {
        RouteStore store = Store();
        operation(store);
        return true;
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: routes: %s\n", error.what());
        platform::ShowMessage(this, failure, platform::InfoTitle, platform::MsgIcon::Warning);
        return false;
    }
}

void RoutesWindow::RunKey(const QString& key)
{
    // A toolbar click leaves an open cell editor open: what it holds is written first.
    m_stopGrid->commitPendingEdit();
    // Any other key does nothing, apart from the edit committed above.
    if (key == QLatin1String("a"))
        SaveRouteStops();
    else if (key == QLatin1String("b"))
        DeleteCurrentRow();
    else if (key == QLatin1String("d"))
        DeleteAllRows();
    else if (key == QLatin1String("e"))
        CloseForm();
}

void RoutesWindow::LoadRoutesAndCheckpoints()
{
    // The lists are cleared before the reads. If a read fails, they stay empty or partly filled,
    // and the width is still measured from what they hold.
    const RouteStore store = Store();
    m_routeChooser->clear();
    m_checkpoints->clear();
    try {
        m_routeChooser->addItems(store.RouteNames());
        for (const QString& place : store.CheckpointPlaces()) {
            auto* item = new QListWidgetItem(place, m_checkpoints);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: routes: %s\n", error.what());
        platform::ShowMessage(this, QStringLiteral("노선과 장소를 읽지 못했습니다."), platform::InfoTitle,
                              platform::MsgIcon::Warning);
    }
    // After every load no route is chosen, which makes the stop grid below list the series' stops.
    m_routeChooser->setCurrentIndex(-1);
    // Measured once per load; resizing only shares out the room.
    const QMargins frame = m_chooserFrame->contentsMargins();
    const QMargins inside = m_chooserFrame->layout()->contentsMargins();
    // The widest of the two lists plus the group box's frame margins and its layout margins, which
    // are 75 twips on each side.
    m_namesWidth = std::max(m_checkpointFit->WholeWidth(), m_chooserFit->WholeWidth()) + frame.left() + frame.right()
        + inside.left() + inside.right();
    FitLeftColumn();
    // The chooser was reset, so the stop grid must follow it.
    LoadStopGrid();
}

void RoutesWindow::LoadStopGrid()
{
    platform::GridSource source;
    source.query = Store().StopListQuery(ChosenRoute());
    source.table = QStringLiteral("gtxlsz");
    source.sourceColumns = {QStringLiteral("xlmc"), QStringLiteral("dd"), QStringLiteral("dxydsj"),
                            QStringLiteral("sx"), QStringLiteral("id")};
    // The route name and the place cannot be edited; the minutes and the order can.
    source.lockedColumns = {0, 1};
    source.columnChecks.insert(2, platform::NumberColumn(QStringLiteral("다음순찰장소까지 시간에는 숫자를 입력하세요")));
    // The check counts the route from the stop numbered 1: orders start there.
    source.columnChecks.insert(3, platform::WholeNumberColumn(QStringLiteral("순서에는 정수를 입력하세요"), 1));
    // Every column stays in view, the order too; long names give way.
    platform::ColumnStarts columns = platform::EveryColumn(StopGridWidth / 4 - 100, StopGridWidth);
    columns.fitsRoom = true;
    m_stopGrid->ShowList(program::Program().DbConnection, source, columns);
}

void RoutesWindow::LoadRouteNameGrid()
{
    platform::GridSource source;
    source.query = Store().RouteListQuery();
    source.table = QStringLiteral("gtxlmc");
    source.sourceColumns = {QStringLiteral("xlmc"), QStringLiteral("id")};
    // A new name takes the route's stops, plans and plan lines along.
    // The grid's model is the window's own, so the window outlives its writer.
    source.cellWriters.insert(RouteNameColumn, [this](const QVariant& id, const QVariant& name) -> std::optional<QString> {
        // Returning nullopt accepts the edit. Returning a message refuses it, and that message is
        // what the grid shows.
        switch (Store().RenameRoute(id, name.toString())) {
        case RouteStore::Rename::Done:
            return std::nullopt;
        case RouteStore::Rename::NameInUse:
            return QStringLiteral("같은 노선명칭이 이미 있습니다");
        case RouteStore::Rename::RouteGone:
            // The flag carries the gone route over to the editRefused handler, which fires after
            // this writer returns.
            m_routeGone = true;
            return QStringLiteral("이 노선은 이미 삭제되었습니다. 노선명칭을 바꾸지 않았습니다.");
        }
        // Reached only by a value outside the enum, which is then accepted like Done.
        return std::nullopt;
    });
    platform::ColumnStarts columns;
    columns.lastFills = true;
    m_routeGrid->ShowList(program::Program().DbConnection, source, columns);
    // A renamed route is written at once; the chooser then offers the new name.
    connect(m_routeGrid->list(), &QAbstractItemModel::dataChanged, this, &RoutesWindow::LoadRoutesAndCheckpoints);
    // The grid tells a refusal first. A route found gone is then dropped from
    // the lists once the edit is over: the grid's model is still writing now.
    connect(m_routeGrid->list(), &platform::EditableTableModel::editRefused, this, [this] {
        // exchange reads and clears the flag in one step, so one gone route schedules exactly one
        // reload.
        if (std::exchange(m_routeGone, false))
            QMetaObject::invokeMethod(this, &RoutesWindow::ReloadRoutes, Qt::QueuedConnection);
    });
}

void RoutesWindow::ReloadRoutes()
{
    // The grid is reloaded first, then the chooser and the checklist, which also reload the stop
    // grid.
    LoadRouteNameGrid();
    LoadRoutesAndCheckpoints();
}

void RoutesWindow::MakeLastRouteCurrent()
{
    platform::EditableTableModel* routes = m_routeGrid->list();
    // Every row is fetched so that the last row is the last route. The list is ordered by id, so
    // that is the newest route.
    while (routes->canFetchMore({}))
        routes->fetchMore({});
    if (routes->rowCount() > 0)
        m_routeGrid->setCurrentIndex(routes->index(routes->rowCount() - 1, RouteNameColumn));
}

void RoutesWindow::RouteChosen()
{
    // The stop grid switches to the chosen route, and every tick is cleared, so a save starts from
    // no checked place.
    LoadStopGrid();
    for (int i = 0; i < m_checkpoints->count(); ++i)
        m_checkpoints->item(i)->setCheckState(Qt::Unchecked);
    m_tickAll->setChecked(false);
}

void RoutesWindow::TickAllClicked()
{
    // Reads the box after the click has already toggled it.
    const Qt::CheckState state = m_tickAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_checkpoints->count(); ++i)
        m_checkpoints->item(i)->setCheckState(state);
}

void RoutesWindow::SaveRouteStops()
{
    const std::optional<QString> route = ChosenRoute();
    if (!route) {
        // Without a route nothing is saved and the stop grid is not reloaded.
        platform::ShowMessage(this, QStringLiteral("노선명칭 선택"), std::nullopt, platform::MsgIcon::None);
        return;
    }
    QStringList places;
    // Checked places are taken in list order, which is the checkpoints' id order, and they become
    // orders 1 to n. If none is checked, the save removes every stop of the route.
    for (int i = 0; i < m_checkpoints->count(); ++i)
        if (m_checkpoints->item(i)->checkState() == Qt::Checked)
            places << m_checkpoints->item(i)->text();
    Run(QStringLiteral("노선을 저장하지 못했습니다. 아무것도 바꾸지 않았습니다."),
        [&](RouteStore& store) { store.SaveStops(*route, places); });
    // The stop grid is reloaded whether or not the save succeeded.
    LoadStopGrid();
}

void RoutesWindow::DeleteCurrentRow()
{
    // With no current row, the id is invalid and the window changes nothing.
    const QVariant stopId = m_stopGrid->currentId();
    if (!stopId.isValid())
        return;
    if (AnsweredYes(this, QStringLiteral("이 기록을 삭제하시겠습니까?"))) {
        // The route name is read from the current row, the same row that gave the id.
        const QString route = RouteNameOfCurrentRow(*m_stopGrid);
        Run(DeleteFailed, [&](RouteStore& store) { store.DeleteStop(stopId, route); });
    }
    // The stop grid is reloaded even when the user answers No.
    LoadStopGrid();
}

void RoutesWindow::DeleteAllRows()
{
    if (AnsweredYes(this, QStringLiteral("전부기록을 삭제하시겠습니까?"))) {
        const std::optional<QString> route = ChosenRoute();
        // With no route chosen the grid shows the whole series, and every stop of the series is
        // deleted. With a route chosen, the route's stops are deleted only when the grid lists any
        // row.
        if (!route)
            Run(DeleteFailed, [](RouteStore& store) { store.DeleteSeriesStops(); });
        else if (m_stopGrid->list()->rowCount() > 0)
            Run(DeleteFailed, [&](RouteStore& store) { store.DeleteRouteStops(*route); });
    }
    LoadStopGrid();
}

void RoutesWindow::CloseForm()
{
    // An edit still open in either grid is kept.
    m_stopGrid->commitPendingEdit();
    m_routeGrid->commitPendingEdit();
    // Closes the dialog with Accepted, after both edits are written.
    accept();
}

void RoutesWindow::AddRoute()
{
    // A name still being typed is written before the grid is reloaded.
    m_routeGrid->commitPendingEdit();
    Run(QStringLiteral("노선을 추가하지 못했습니다."), [](RouteStore& store) { store.AddRoute(); });
    LoadRouteNameGrid();
    // The new route has the highest id, so it is the last row, and it becomes current for
    // renaming.
    MakeLastRouteCurrent();
    // The chooser and the checklist are reloaded so that they show the new route.
    LoadRoutesAndCheckpoints();
}

void RoutesWindow::DeleteRoute()
{
    m_routeGrid->commitPendingEdit();
    const QVariant routeId = m_routeGrid->currentId();
    if (routeId.isValid()) {
        const QString route = RouteNameOfCurrentRow(*m_routeGrid);
        Run(DeleteFailed, [&](RouteStore& store) { store.DeleteRoute(routeId, route); });
    }
    // The lists are reloaded whether or not the deletion succeeded, and the last route becomes
    // current.
    LoadRoutesAndCheckpoints();
    LoadRouteNameGrid();
    MakeLastRouteCurrent();
}

void RoutesWindow::ShowPreview()
{
    m_stopGrid->commitPendingEdit();
    const std::optional<QString> route = ChosenRoute();
    if (!route) {
        platform::ShowMessage(this, QStringLiteral("노선선택"), std::nullopt, platform::MsgIcon::None);
        return;
    }
    std::vector<RouteStopRow> stops;
    // On a read failure the warning has been shown and the old preview stays.
    if (!Run(QStringLiteral("노선을 읽지 못했습니다."), [&](RouteStore& store) { stops = store.Stops(*route); }))
        return;
    m_preview->clear();
    // The preview has been cleared, and it stays empty when the route has no stop. Lines is called
    // only for a route with at least one stop.
    if (stops.empty()) {
        platform::ShowMessage(this, QStringLiteral("장소를 반드시 선택해야 합니다"), std::nullopt,
                              platform::MsgIcon::None);
        return;
    }
    m_preview->addItems(RoutePreview::Lines(*route, stops));
    ShowWholePreview();
}

void RoutesWindow::ShowWholePreview()
{
    // The list grows down over the stop grid until every line shows, by at
    // most 70 % of the split; it never shrinks on its own.
    constexpr double MostShare = 0.7;
    const QList<int> sizes = m_split->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    int lines = 2 * m_preview->frameWidth();
    for (int row = 0; row < m_preview->count(); ++row)
        lines += m_preview->sizeHintForRow(row);
    // The pane height that shows every line: the current pane size plus what the list lacks. For
    // example, with sizes 300 and 700, a list 280 high and lines totalling 302, the pane becomes
    // 322 against a cap of 700, so the sizes become 322 and 678.
    const int pane = sizes.value(0) + lines - m_preview->height();
    const int wanted = std::min(pane, static_cast<int>(total * MostShare));
    // A pane that already shows every line, or one the user has enlarged, is kept.
    if (wanted > sizes.value(0))
        m_split->setSizes({wanted, total - wanted});
}

} // namespace plans
