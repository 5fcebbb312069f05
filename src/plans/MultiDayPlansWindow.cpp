/*
 * Builds and runs the multi-day plan window. The constructor lays out a checkable day list, the
 * month and route combos, and a read-only plan grid. It then fills the combos, widens the window
 * for long route names and lists the plans. Choosing a month refills the days, and choosing a
 * route reloads the grid. The toolbar keys and AddPlan go through the shared plan helpers in
 * PlanGrid. Each command that can change plans reloads the grid afterwards.
 */
#include "plans/MultiDayPlansWindow.h"

#include "plans/PlanGrid.h"
#include "plans/PlanTables.h"
#include "platform/Clock.h"
#include "platform/ListFit.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ProgramState.h"
#include "program/Roles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>

namespace plans {

using platform::Px;

namespace {

// The grid's designed width in twips. It is used both for the grid's geometry and for its column
// widths.
constexpr int GridWidth = 8520;

const PlanTable& MultiDay()
{
    return PlanTableOf(PlanKind::MultiDay);
}

} // namespace

MultiDayPlansWindow::MultiDayPlansWindow(QWidget* parent) : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmDtjhsz"));
    setWindowTitle(QStringLiteral("멀티데이 계획실시"));
    resize(Px(11835), Px(7605));
    program::OpenDatabase();

    const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), QStringLiteral("계획입력"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("b"), QStringLiteral("기록 삭제"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("c"), QStringLiteral("전부 삭제"), QStyle::SP_TrashIcon},
        {QStringLiteral("d"), QStringLiteral("돌아가기"), QStyle::SP_DialogCloseButton}};
    // The toolbar reports a 1-based position; the lambda keeps its own copy of keys.
    m_toolbar = platform::MakeToolbar(this, Px(420), keys, [this, keys](int position) { RunKey(keys[position - 1].key); });

    m_days = new QListWidget(this);
    m_days->setObjectName(QStringLiteral("List1"));
    m_days->setGeometry(Px(QRect(0, 480, 11805, 2400)));
    // Four columns of days, filled from the top down. The eight rows of a
    // long month need the list's whole height: no scroll bar across it.
    m_days->setFlow(QListView::TopToBottom);
    m_days->setWrapping(true);
    m_days->setGridSize(QSize(Px(11805) / 4 - 4, Px(270)));
    m_days->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Px(QRect(120, 3000, 3000, 2400)));
    (new QLabel(QStringLiteral("월별 선택"), frame))->setGeometry(Px(QRect(240, 360, 2400, 255)));
    m_months = new QComboBox(frame);
    m_months->setObjectName(QStringLiteral("Combo1"));
    m_months->setGeometry(Px(QRect(240, 660, 2400, 315)));
    (new QLabel(QStringLiteral("노선선택"), frame))->setGeometry(Px(QRect(240, 1200, 2400, 255)));
    m_routes = new QComboBox(frame);
    m_routes->setObjectName(QStringLiteral("Combo2"));
    m_routes->setGeometry(Px(QRect(240, 1500, 2400, 315)));
    // activated fires only on a user's choice, so the setCurrentIndex calls made while filling the
    // combos reload nothing.
    connect(m_months, &QComboBox::activated, this, [this] { ShowDays(); });
    connect(m_routes, &QComboBox::activated, this, [this] { LoadGrid(); });
    m_routesFit = new platform::ListFit(m_routes);

    m_grid = new PlanGrid(this);
    m_grid->setGeometry(Px(QRect(3240, 3000, GridWidth, 4440)));
    Grows(m_toolbar, Wider);
    Grows(m_days, Wider);
    Grows(m_grid, TakesRoom);

    // Order matters: FitRouteList measures the names only after they are loaded, and LoadGrid
    // reads the chosen route. With none chosen, LoadGrid lists every plan.
    LoadRoutesAndMonths();
    FitRouteList();
    LoadGrid();
    // These keys stay disabled for the General role. RunKey checks isEnabled, so calling it with
    // a, b or c does nothing for them either.
    if (program::Program().UserRole.trimmed() == program::Roles::General)
        for (const char* key : {"a", "b", "c"})
            KeyButton(QString::fromLatin1(key))->setEnabled(false);
}

QToolButton* MultiDayPlansWindow::KeyButton(const QString& key) const
{
    // Looks the button up by an object name equal to the key. The result is null for a key that
    // has no button, and RunKey treats that as an unknown key.
    return m_toolbar->findChild<QToolButton*>(key);
}

QVariant MultiDayPlansWindow::currentId() const
{
    return m_grid->currentId();
}

QString MultiDayPlansWindow::ChosenRoute() const
{
    // Empty while no route is chosen (current index -1), which PlanListQuery and DeletePlans read
    // as every plan.
    return m_routes->currentText().trimmed();
}

void MultiDayPlansWindow::LoadRoutesAndMonths()
{
    m_routes->addItems(SeriesRouteNames());
    // Starting with no route means the first list shows all plans. multiDay has allByRoute false,
    // so they come in id order.
    m_routes->setCurrentIndex(-1);
    for (int month = 1; month <= 12; ++month)
        m_months->addItem(QStringLiteral(" %1월").arg(month));
    // Starts on January, and ShowDays lists that month's days.
    m_months->setCurrentIndex(0);
    ShowDays();
}

void MultiDayPlansWindow::FitRouteList()
{
    // Asks for the combo's shortfall. For example, names 300 pixels wide in a 200-pixel combo ask
    // for 100. The frame, the combo and the grid then share only the widening that OpenWider
    // grants.
    const int wider = OpenWider(m_routesFit->WholeWidth() - m_routes->width());
    if (wider == 0)
        return;
    QWidget* frame = m_routes->parentWidget();
    frame->resize(frame->width() + wider, frame->height());
    m_routes->resize(m_routes->width() + wider, m_routes->height());
    // Only the left edge moves, so the grid keeps its right edge and gets narrower by the same
    // amount.
    m_grid->setGeometry(m_grid->geometry().adjusted(wider, 0, 0, 0));
}

void MultiDayPlansWindow::ShowDays()
{
    // The days of the chosen month of the current year; every tick is lost.
    const QDate first(platform::Now().date().year(), m_months->currentIndex() + 1, 1);
    m_days->clear();
    // Gives 28 to 31 items. For example, 31 days in four columns fill eight rows.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        auto* item = new QListWidgetItem(QStringLiteral(" %1").arg(day), m_days);
        // The days can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void MultiDayPlansWindow::LoadGrid()
{
    // Read-only (false). An empty route lists all plans.
    m_grid->ShowPlans(MultiDay(), ChosenRoute(), false, platform::EveryColumn(GridWidth / 3 - 180, GridWidth));
}

void MultiDayPlansWindow::RunKey(const QString& key)
{
    QToolButton* button = KeyButton(key);
    // A disabled button also blocks its key here, not only in the toolbar.
    if (!button || !button->isEnabled())
        return;
    if (key == QLatin1String("a")) {
        AddPlan();
    } else if (key == QLatin1String("b")) {
        AskAndDeletePlan(this, MultiDay(), m_grid->currentId());
        // Reloads even when the question was answered No; nothing has changed then.
        LoadGrid();
    } else if (key == QLatin1String("c")) {
        AskAndDeletePlans(this, MultiDay(), ChosenRoute());
        LoadGrid();
    } else if (key == QLatin1String("d")) {
        CloseForm();
    }
}

void MultiDayPlansWindow::AddPlan()
{
    auto refuse = [this](const QString& text) {
        platform::ShowMessage(this, text, platform::InfoTitle, platform::MsgIcon::Information);
    };
    if (m_months->currentIndex() < 0)
        return refuse(QStringLiteral("월별을 선택하세요"));
    const QString route = ChosenRoute();
    if (route.isEmpty())
        return refuse(QStringLiteral("노선을 선택하세요"));
    std::vector<QListWidgetItem*> ticked;
    for (int row = 0; row < m_days->count(); ++row)
        if (m_days->item(row)->checkState() == Qt::Checked)
            ticked.push_back(m_days->item(row));
    // Exactly two ticks are needed: one or three are refused alike.
    if (ticked.size() != 2)
        return refuse(QStringLiteral("시작시간과마감시간을 선택하세요"));
    if (!RouteHasStops(route))
        return refuse(QStringLiteral("노선에 설정된지점이 없습니다"));

    // The list runs from day 1 up: the first tick is the first day.
    const int year = platform::Now().date().year();
    const int month = m_months->currentIndex() + 1;
    QStringList days;
    for (QListWidgetItem* item : ticked)
        days << MultiDayText(QDate(year, month, item->text().trimmed().toInt()));
    // A refused add keeps the two days ticked for another try.
    if (AddPlanOrSay(this, MultiDay(), days, route))
        for (QListWidgetItem* item : ticked)
            item->setCheckState(Qt::Unchecked);
    LoadGrid();
}

void MultiDayPlansWindow::CloseForm()
{
    // Closes the dialog with an accepted result.
    accept();
}

} // namespace plans
