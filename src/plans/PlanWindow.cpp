/*
 * Runs the window for ordered or unordered plans, shaped by the PlanWindowSpec of its kind. The
 * time pickers and the route combo make a new plan. The grid shows a route's plans read-only, or
 * every plan, editable except for the General role. The last list shown also sets m_printQuery, so
 * printing and export show the same plans.
 */
#include "plans/PlanWindow.h"

#include "plans/PlanGrid.h"
#include "platform/DateTimeBox.h"
#include "platform/ListFit.h"
#include "platform/MessageBox.h"
#include "platform/ReportPrinter.h"
#include "platform/Twips.h"
#include "platform/WindowToolbar.h"
#include "program/ExportToExcel.h"
#include "program/ProgramState.h"
#include "program/Roles.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>

namespace plans {

using platform::Px;

PlanWindow::PlanWindow(PlanKind kind, QWidget* parent)
    : platform::GrowingDialog(parent), m_spec(PlanWindowSpecOf(kind))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    // Every size and position in the spec is in twips and becomes pixels through Px.
    resize(Px(m_spec.sizeTwips.width()), Px(m_spec.sizeTwips.height()));
    program::OpenDatabase();
    BuildControls();
    LoadRouteCombo();
    FitRouteList();
    LoadGrid();
    // The General role loses delete, delete-all and add. ShowAllPlans also keeps its list
    // read-only for them.
    m_generalAdmin = program::Program().UserRole.trimmed() == program::Roles::General;
    if (m_generalAdmin) {
        KeyButton(QStringLiteral("b"))->setEnabled(false);
        KeyButton(QStringLiteral("c"))->setEnabled(false);
        m_add->setEnabled(false);
    }
}

PlanWindow::~PlanWindow() = default;

QVariant PlanWindow::currentId() const
{
    return m_grid->currentId();
}

void PlanWindow::BuildControls()
{
    const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), m_spec.captionKeyA, QStyle::SP_FileDialogListView},
        {QStringLiteral("b"), QStringLiteral("기록삭제"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("c"), m_spec.captionKeyC, QStyle::SP_TrashIcon},
        {QStringLiteral("d"), QStringLiteral("출력하기"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("e"), QStringLiteral("엑셀전환"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("f"), QStringLiteral("돌아가기"), QStyle::SP_DialogCloseButton}};
    // The toolbar reports a 1-based position, hence position - 1.
    m_toolbar = platform::MakeToolbar(this, Px(420), keys, [this, keys](int position) { RunKey(keys[position - 1].key); });

    auto* routeLabel = new QLabel(QStringLiteral("노선선택"), this);
    routeLabel->setGeometry(Px(m_spec.routeLabelTwips));
    m_routes = new QComboBox(this);
    m_routes->setObjectName(QStringLiteral("Combo1"));
    m_routes->setGeometry(Px(m_spec.routeListTwips));
    // activated fires only on a user's choice, so the setCurrentIndex in LoadRouteCombo reloads
    // nothing.
    connect(m_routes, &QComboBox::activated, this, [this] { LoadGrid(); });
    m_routesFit = new platform::ListFit(m_routes);
    // There is one picker per spec time input. Their order gives the order of the times passed to
    // InsertPlan.
    for (const PlanTimeInput& input : m_spec.times) {
        auto* label = new QLabel(input.label, this);
        label->setGeometry(Px(input.labelTwips));
        QTimeEdit* picker = platform::NewTimeBox(input.name, QStringLiteral("HH:mm:ss"), this);
        picker->setTime(QTime(0, 0));
        picker->setGeometry(Px(input.pickerTwips));
        m_times.push_back(picker);
    }
    m_add = new QPushButton(QStringLiteral("입력"), this);
    m_add->setObjectName(m_spec.addButton);
    m_add->setGeometry(Px(m_spec.addButtonTwips));
    // AddPlan checks isEnabled again, so a disabled button never adds.
    connect(m_add, &QPushButton::clicked, this, &PlanWindow::AddPlan);

    m_grid = new PlanGrid(this);
    m_grid->setGeometry(Px(m_spec.gridTwips));
    Grows(m_toolbar, Wider);
    Grows(m_grid, TakesRoom);
}

QToolButton* PlanWindow::KeyButton(const QString& key) const
{
    return m_toolbar->findChild<QToolButton*>(key);
}

QString PlanWindow::ChosenRoute() const
{
    return m_routes->currentText().trimmed();
}

void PlanWindow::LoadRouteCombo()
{
    // Clearing first keeps a reload from repeating the names.
    m_routes->clear();
    m_routes->addItems(SeriesRouteNames());
    m_routes->setCurrentIndex(-1);
}

void PlanWindow::FitRouteList()
{
    // The window widens by the combo's shortfall, as far as OpenWider grants. Nothing moves when
    // it grants 0.
    const int wider = OpenWider(m_routesFit->WholeWidth() - m_routes->width());
    if (wider == 0)
        return;
    // The combo's right edge before widening. Controls to its right move over.
    const int right = m_routes->geometry().right();
    m_routes->resize(m_routes->width() + wider, m_routes->height());
    // Beside the list the grid keeps its designed width; the button moves over.
    if (m_grid->x() > right)
        m_grid->setGeometry(m_grid->geometry().adjusted(wider, 0, 0, 0));
    if (m_add->x() > right)
        m_add->move(m_add->x() + wider, m_add->y());
}

void PlanWindow::LoadGrid()
{
    ShowList(ChosenRoute(), false);
}

void PlanWindow::ShowAllPlans()
{
    // Clearing the route also makes DeleteAllRows in this view delete every plan of the table.
    m_routes->setCurrentIndex(-1);
    // The all-plans list is the only editable one, and only outside the General role.
    ShowList(QString(), !m_generalAdmin);
}

void PlanWindow::ShowList(const QString& route, bool editable)
{
    // Without the id, for print and export.
    m_printQuery = PlanListQuery(PlanTableOf(m_spec.kind), route, false);
    m_editView = editable;
    // A read-only list makes each column narrower by routeViewLess.
    const int listWidth = m_spec.gridTwips.width() / m_spec.widthDivisor;
    m_grid->ShowPlans(PlanTableOf(m_spec.kind), route, editable,
                      platform::EveryColumn(editable ? listWidth : listWidth - m_spec.routeViewLess,
                                            m_spec.gridTwips.width()));
}

void PlanWindow::RunKey(const QString& key)
{
    QToolButton* button = KeyButton(key);
    if (!button || !button->isEnabled())
        return;
    // Commits a pending edit before any command, so a typed value is saved or checked before a
    // reload, print or delete.
    m_grid->commitPendingEdit();
    if (key == QLatin1String("a"))
        ShowAllPlans();
    else if (key == QLatin1String("b"))
        DeleteCurrentRow();
    else if (key == QLatin1String("c"))
        DeleteAllRows();
    else if (key == QLatin1String("d"))
        PrintReport();
    else if (key == QLatin1String("e"))
        ExportListToExcel();
    else if (key == QLatin1String("f"))
        CloseForm();
}

void PlanWindow::AddPlan()
{
    if (!m_add->isEnabled())
        return;
    m_grid->commitPendingEdit();
    const QString route = ChosenRoute();
    if (route.isEmpty()) {
        // Shown with no title and no icon.
        platform::ShowMessage(this, m_spec.noRoute, std::nullopt, platform::MsgIcon::None);
        return;
    }
    if (!RouteHasStops(route)) {
        platform::ShowMessage(this, m_spec.noStops, platform::InfoTitle, platform::MsgIcon::Information);
        return;
    }
    QStringList times;
    for (const QTimeEdit* picker : m_times)
        times << picker->time().toString(QStringLiteral("HH:mm:ss"));
    // Reloads whether the add succeeded or not.
    AddPlanOrSay(this, PlanTableOf(m_spec.kind), times, route);
    LoadGrid();
}

void PlanWindow::DeleteCurrentRow()
{
    AskAndDeletePlan(this, PlanTableOf(m_spec.kind), m_grid->currentId());
    LoadGrid();
}

void PlanWindow::DeleteAllRows()
{
    AskAndDeletePlans(this, PlanTableOf(m_spec.kind), ChosenRoute());
    LoadGrid();
}

void PlanWindow::PrintReport()
{
    platform::ShowReport(this, m_spec.report(), program::Program().DbConnection, m_printQuery);
}

void PlanWindow::ExportListToExcel()
{
    // Exports the same rows as the last list shown.
    program::ExportToExcel(m_printQuery, 0, this);
}

void PlanWindow::CloseForm()
{
    accept();
}

} // namespace plans
