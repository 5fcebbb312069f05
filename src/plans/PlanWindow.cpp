#include "plans/PlanWindow.h"

#include "plans/RouteStore.h"
#include "platform/EditableTableModel.h"
#include "platform/GridView.h"
#include "platform/WindowToolbar.h"
#include "platform/MessageBox.h"
#include "platform/ReportPrinter.h"
#include "platform/Twips.h"
#include "shell/ExportToExcel.h"
#include "shell/ProgramState.h"
#include "shell/Roles.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>

namespace plans {

namespace {

using platform::Px;

const QString TimeRefused = QStringLiteral("시간은 HH:mm:ss 형식으로 입력하세요");
const QString NotStored = QStringLiteral("계획을 저장하지 못했습니다");
const QString NotDeleted = QStringLiteral("계획을 삭제하지 못했습니다");

} // namespace

PlanWindow::PlanWindow(PlanKind kind, QWidget* parent)
    : platform::FixedDialog(parent), m_spec(PlanWindowSpecOf(kind))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    resize(Px(m_spec.sizeTwips.width()), Px(m_spec.sizeTwips.height()));
    OpenDatabase();
    BuildControls();
    LoadRouteCombo();
    LoadGrid();
    m_generalAdmin = Program().UserRole.trimmed() == Roles::General;
    if (m_generalAdmin) {
        KeyButton(QStringLiteral("b"))->setEnabled(false);
        KeyButton(QStringLiteral("c"))->setEnabled(false);
        m_add->setEnabled(false);
    }
}

PlanWindow::~PlanWindow() = default;

void PlanWindow::BuildControls()
{
    const std::vector<platform::ToolbarButton> keys = {
        {QStringLiteral("a"), m_spec.captionKeyA, QStyle::SP_FileDialogListView},
        {QStringLiteral("b"), QStringLiteral("기록삭제"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("c"), m_spec.captionKeyC, QStyle::SP_TrashIcon},
        {QStringLiteral("d"), QStringLiteral("출력하기"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("e"), QStringLiteral("엑셀전환"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("f"), QStringLiteral("돌아가기"), QStyle::SP_DialogCloseButton}};
    m_toolbar = platform::MakeToolbar(this, Px(420), keys, [this, keys](int position) { RunKey(keys[position - 1].key); });

    auto* routeLabel = new QLabel(QStringLiteral("노선선택"), this);
    routeLabel->setGeometry(Px(m_spec.routeLabelTwips));
    m_routes = new QComboBox(this);
    m_routes->setObjectName(QStringLiteral("Combo1"));
    m_routes->setGeometry(Px(m_spec.routeListTwips));
    connect(m_routes, &QComboBox::activated, this, [this] { LoadGrid(); });
    for (const PlanTimeInput& input : m_spec.times) {
        auto* label = new QLabel(input.label, this);
        label->setGeometry(Px(input.labelTwips));
        auto* picker = new QTimeEdit(QTime(0, 0), this);
        picker->setObjectName(input.name);
        picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        picker->setGeometry(Px(input.pickerTwips));
        m_times.push_back(picker);
    }
    m_add = new QPushButton(QStringLiteral("입력"), this);
    m_add->setObjectName(m_spec.addButton);
    m_add->setGeometry(Px(m_spec.addButtonTwips));
    connect(m_add, &QPushButton::clicked, this, &PlanWindow::AddPlan);

    m_grid = new platform::GridView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setGeometry(Px(m_spec.gridTwips));
    m_grid->verticalHeader()->setDefaultSectionSize(Px(285));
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
    m_routes->clear();
    try {
        m_routes->addItems(RouteStore(Program().DbConnection, Program().CurrentSeries).RouteNames());
    } catch (const platform::DbError&) {
    }
    m_routes->setCurrentIndex(-1);
}

void PlanWindow::LoadGrid()
{
    ShowList(ChosenRoute(), false);
}

void PlanWindow::ShowAllPlans()
{
    m_routes->setCurrentIndex(-1);
    ShowList(QString(), !m_generalAdmin);
}

void PlanWindow::ShowList(const QString& route, bool editable)
{
    const PlanTable& table = PlanTableOf(m_spec.kind);
    platform::GridSource source;
    source.query = PlanListQuery(table, route, true);
    source.table = table.table;
    for (int c = 0; c < int(table.columns.size()); ++c) {
        source.sourceColumns << table.columns[c].column;
        if (!editable)
            source.lockedColumns.insert(c);
        else if (table.columns[c].column != QLatin1String("xlmc"))
            source.columnChecks.insert(c, platform::TimeOfDayColumn(TimeRefused));
    }
    source.sourceColumns << QStringLiteral("id");
    m_printQuery = PlanListQuery(table, route, false);
    m_editView = editable;

    // The view makes a new selection model for each model: both old ones go.
    platform::EditableTableModel* old = m_model;
    QItemSelectionModel* oldSelection = m_grid->selectionModel();
    m_model = new platform::EditableTableModel(Program().DbConnection, source, this);
    m_grid->setModel(m_model);
    delete oldSelection;
    delete old;

    const int listWidth = m_spec.gridTwips.width() / m_spec.widthDivisor;
    const int columnWidth = Px(editable ? listWidth : listWidth - m_spec.routeViewLess);
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setColumnWidth(c, columnWidth);
    if (m_model->idColumn() >= 0)
        m_grid->setColumnHidden(m_model->idColumn(), true);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_currentId = m_model->rowId(current.row()); });
    m_currentId = QVariant();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void PlanWindow::RunKey(const QString& key)
{
    QToolButton* button = KeyButton(key);
    if (!button || !button->isEnabled())
        return;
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
        platform::ShowMessage(this, m_spec.noRoute, std::nullopt, platform::MsgIcon::None);
        return;
    }
    const auto& db = Program().DbConnection;
    try {
        if (!RouteStore(db, Program().CurrentSeries).HasStops(route)) {
            platform::ShowMessage(this, m_spec.noStops, InfoTitle, platform::MsgIcon::Information);
            return;
        }
        QStringList times;
        for (const QTimeEdit* picker : m_times)
            times << picker->time().toString(QStringLiteral("HH:mm:ss"));
        InsertPlan(db, PlanTableOf(m_spec.kind), times, route);
    } catch (const platform::DbError&) {
        platform::ShowMessage(this, NotStored, InfoTitle, platform::MsgIcon::Information);
    }
    LoadGrid();
}

void PlanWindow::DeleteCurrentRow()
{
    const auto answer =
        platform::ShowMessage(this, QStringLiteral("이 기록을 삭제하시겠습니까?"), InfoTitle, platform::MsgIcon::Question,
                              platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    if (answer == platform::MsgAnswer::Yes && m_currentId.isValid()) {
        try {
            DeletePlan(Program().DbConnection, PlanTableOf(m_spec.kind), m_currentId);
        } catch (const platform::DbError&) {
            platform::ShowMessage(this, NotDeleted, InfoTitle, platform::MsgIcon::Information);
        }
    }
    LoadGrid();
}

void PlanWindow::DeleteAllRows()
{
    const auto answer =
        platform::ShowMessage(this, QStringLiteral("전부 기록을 삭제하시겠습니까?"), InfoTitle,
                              platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    if (answer == platform::MsgAnswer::Yes) {
        try {
            DeletePlans(Program().DbConnection, PlanTableOf(m_spec.kind), ChosenRoute());
        } catch (const platform::DbError&) {
            platform::ShowMessage(this, NotDeleted, InfoTitle, platform::MsgIcon::Information);
        }
    }
    LoadGrid();
}

void PlanWindow::PrintReport()
{
    platform::ShowReport(this, m_spec.report(), Program().DbConnection, m_printQuery);
}

void PlanWindow::ExportListToExcel()
{
    ExportToExcel(m_printQuery, 0, this);
}

void PlanWindow::CloseForm()
{
    accept();
}

} // namespace plans
