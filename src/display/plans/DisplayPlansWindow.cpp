/*
 * Runs the display-reader plan window: a tree of plans, read-only boxes showing the chosen plan's
 * number, name and minutes, and a grid of that plan's lines. A tree click sets m_currentPlanNumber
 * and m_currentNodeKey and reloads the grid. Deleting a plan or a line writes through the store
 * directly; the other buttons put a hand-over text in the program state and open a dialog by its
 * object name. After each dialog, Activate rebuilds the tree and the grid from the database, then
 * reselects the node whose key equals m_currentNodeKey without running the click handler.
 */
#include "display/plans/DisplayPlansWindow.h"

#include "display/plans/DisplayPlanHandOver.h"
#include "display/plans/DisplayPlanStore.h"
#include "display/plans/DisplayPlanTexts.h"
#include "platform/ColumnFit.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"
#include "program/WindowOpener.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace displayplans {

namespace {

// The root's key; a plan node's key is "number|minutes" instead.
const QString RootKey = QStringLiteral("a");
const QChar KeyBar = QLatin1Char('|');
// Node keys are kept in the item's UserRole data, apart from the name the node displays.
constexpr int KeyRole = Qt::UserRole;

// Grid columns; the line's id stays hidden in the last.
enum Column { RouteColumn, StartColumn, EndColumn, IdColumn, ColumnCount };

// Twips of the original layout in pixels (15 twips a pixel).
constexpr int TreeIndent = 500 / 15;
// Integer division: 400 / 15 gives 26 pixels, and TreeIndent's 500 / 15 gives 33.
constexpr int RowNumberWidth = 400 / 15;
constexpr int ColumnMargin = 100 / 15;
// Given in pixels; LoadGrid converts it to twips with TwipsPerPixel.
constexpr int GridWidth = 480;

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* InfoBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    // Disabled as well as read-only: the boxes only show the chosen plan.
    box->setEnabled(false);
    return box;
}

// A failed database step is logged, and the window carries on with what it already has.
void Skipped(const char* step, const platform::DbError& error)
{
    std::fprintf(stderr, "guardtour: display-reader plans, %s: %s\n", step, error.what());
}

} // namespace

DisplayPlansWindow::DisplayPlansWindow(QWidget* parent) : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjJhsz"));
    setWindowTitle(QStringLiteral("셕뺍\uE047零"));
    program::OpenDatabase();

    auto* treeFrame = new QGroupBox(QStringLiteral("셕뺍츰냔"), this);
    treeFrame->setObjectName(QStringLiteral("Frame1"));
    m_tree = new QTreeWidget(treeFrame);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(TreeIndent);
    m_tree->setRootIsDecorated(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_addPlan = Button("Command1", QStringLiteral("藤 속"), treeFrame);
    auto* modifyPlan = Button("Command2", QStringLiteral("錦 맣"), treeFrame);
    auto* deletePlan = Button("Command3", QStringLiteral("\uE01D 뇜"), treeFrame);
    auto* treeButtons = new QHBoxLayout;
    for (QPushButton* button : {m_addPlan, modifyPlan, deletePlan})
        treeButtons->addWidget(button);
    auto* treeLayout = new QVBoxLayout(treeFrame);
    treeLayout->addWidget(m_tree);
    treeLayout->addLayout(treeButtons);

    auto* infoFrame = new QGroupBox(QStringLiteral("셕뺍샘굶斤口"), this);
    infoFrame->setObjectName(QStringLiteral("Frame2"));
    m_number = InfoBox("Text1", infoFrame);
    m_name = InfoBox("Text2", infoFrame);
    m_minutes = InfoBox("Text3", infoFrame);
    auto* infoLayout = new QGridLayout(infoFrame);
    infoLayout->addWidget(new QLabel(QStringLiteral("셕뺍긍뵀："), infoFrame), 0, 0);
    infoLayout->addWidget(m_number, 0, 1);
    infoLayout->addWidget(new QLabel(QStringLiteral("셕뺍츰냔："), infoFrame), 0, 2);
    infoLayout->addWidget(m_name, 0, 3);
    infoLayout->addWidget(new QLabel(QStringLiteral("豚冀瓊품："), infoFrame), 1, 0);
    infoLayout->addWidget(m_minutes, 1, 1);
    infoLayout->addWidget(new QLabel(QStringLiteral("롸爐 瓊刻"), infoFrame), 1, 2);

    auto* lineFrame = new QGroupBox(QStringLiteral("畿쇱셕뺍"), this);
    lineFrame->setObjectName(QStringLiteral("Frame3"));
    m_grid = new QTableWidget(lineFrame);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->verticalHeader()->setFixedWidth(RowNumberWidth);
    m_grid->setMinimumWidth(GridWidth);
    // The grid is handed to ColumnFit; LoadGrid sets its starting widths and calls Refit after
    // each fill.
    m_columns = new platform::ColumnFit(m_grid);
    auto* lineButtons = new QVBoxLayout;
    struct LineCommand {
        const char* name;
        QString caption;
        void (DisplayPlansWindow::*handler)();
    };
    // Each entry wires one line-side button to its handler; the last one closes the window through
    // accept.
    const LineCommand lineCommands[] = {
        {"Command4", QStringLiteral("藤  속"), &DisplayPlansWindow::AddLine},
        {"Command5", QStringLiteral("錦  맣"), &DisplayPlansWindow::ModifyLine},
        {"Command6", QStringLiteral("\uE01D  뇜"), &DisplayPlansWindow::DeleteLine},
        {"Command7", QStringLiteral("圈玖栗죕"), &DisplayPlansWindow::ShowDetails},
        {"Command8", QStringLiteral("藁  놔"), &DisplayPlansWindow::accept},
    };
    for (const LineCommand& command : lineCommands) {
        QPushButton* button = Button(command.name, command.caption, lineFrame);
        connect(button, &QPushButton::clicked, this, command.handler);
        lineButtons->addWidget(button);
    }
    lineButtons->addStretch();
    auto* lineLayout = new QHBoxLayout(lineFrame);
    lineLayout->addWidget(m_grid);
    lineLayout->addLayout(lineButtons);

    auto* right = new QVBoxLayout;
    right->addWidget(infoFrame);
    right->addWidget(lineFrame, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(treeFrame);
    layout->addLayout(right, 1);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    // A node chosen with the keys counts as a click too; Activate's own
    // selection blocks this signal.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // A null current item is ignored.
        if (node)
            NodeClick(node);
    });
    connect(m_addPlan, &QPushButton::clicked, this, &DisplayPlansWindow::AddPlan);
    connect(modifyPlan, &QPushButton::clicked, this, &DisplayPlansWindow::ModifyPlan);
    connect(deletePlan, &QPushButton::clicked, this, &DisplayPlansWindow::DeletePlan);

    // Fills the tree and the grid once; no current node exists yet, so no plan is selected.
    Activate();
}

void DisplayPlansWindow::Activate()
{
    // The tree and the grid are rebuilt from the database on every call, so changes a dialog made
    // show up.
    LoadPlanTree();
    LoadGrid();
    m_addPlan->setFocus();
    // With no current plan (at start, after a root click or after a delete), no plan node is
    // selected.
    if (m_currentNodeKey.isEmpty())
        return;
    const QTreeWidgetItem* root = m_tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem* node = root->child(i);
        // The match uses the full key, number and minutes, so a plan whose minutes a dialog
        // changed is not reselected, although m_currentPlanNumber still names it.
        if (node->data(0, KeyRole).toString() == m_currentNodeKey) {
            // Selected again, not clicked: the boxes keep what they show.
            const QSignalBlocker blocker(m_tree);
            m_tree->setCurrentItem(node);
            return;
        }
    }
}

void DisplayPlansWindow::LoadPlanTree()
{
    // Blocked so that clearing and refilling the tree fire no currentItemChanged, which would
    // otherwise run NodeClick.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    QIcon planIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // A selected plan node shows a different pixmap from an unselected one.
    planIcon.addPixmap(style()->standardPixmap(QStyle::SP_DialogApplyButton), QIcon::Selected);
    // One root holds every plan as its child.
    auto* root = new QTreeWidgetItem(m_tree, {QStringLiteral("셕뺍밗잿")});
    root->setData(0, KeyRole, RootKey);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    try {
        for (const DisplayReaderPlan& plan : ReadPlans(program::Program().DbConnection)) {
            auto* node = new QTreeWidgetItem(root, {plan.name});
            // The number and minutes travel in the key, and the name is the text shown: number 03
            // with 10 minutes gives the key "03|10".
            node->setData(0, KeyRole, plan.number + KeyBar + plan.warningMinutes);
            node->setIcon(0, planIcon);
        }
    } catch (const platform::DbError& error) {
        Skipped("plan tree", error);
    }
    // Expanded even when the read failed, and then it shows the root alone.
    root->setExpanded(true);
}

void DisplayPlansWindow::LoadGrid()
{
    m_grid->clear();
    m_grid->setColumnCount(ColumnCount);
    m_grid->setHorizontalHeaderLabels({RouteHeader, StartHeader, EndHeader, QString()});
    // Three equal columns split the grid width: 480 / 3 - 6 = 154 pixels each, converted to twips.
    const int width = (GridWidth / 3 - ColumnMargin) * platform::TwipsPerPixel;
    platform::ColumnStarts starts;
    starts.twips = {width, width, width, 0};
    starts.designRoomTwips = GridWidth * platform::TwipsPerPixel;
    m_columns->SetStarts(starts);

    std::vector<DisplayReaderPlanLine> lines;
    try {
        lines = ReadPlanLines(program::Program().DbConnection, m_currentPlanNumber.trimmed());
    } catch (const platform::DbError& error) {
        // On failure, lines stays empty and the grid shows only the single blank row.
        Skipped("plan lines", error);
    }
    // Without a line the grid keeps one empty row, without a number.
    m_grid->setRowCount(lines.empty() ? 1 : static_cast<int>(lines.size()));
    if (lines.empty())
        m_grid->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const DisplayReaderPlanLine& line = lines[static_cast<size_t>(row)];
        // Row numbers start at 1.
        m_grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
        m_grid->setItem(row, RouteColumn, new QTableWidgetItem(line.route));
        m_grid->setItem(row, StartColumn, new QTableWidgetItem(line.start));
        m_grid->setItem(row, EndColumn, new QTableWidgetItem(line.end));
        // The id is kept as text and parsed back with toLongLong when a line is changed or
        // deleted.
        m_grid->setItem(row, IdColumn, new QTableWidgetItem(QString::number(line.id)));
    }
    m_columns->Refit();
    // Row 0 is made current, so CurrentLineCell reads the first line until the user picks another.
    m_grid->setCurrentCell(0, RouteColumn);
}

void DisplayPlansWindow::NodeClick(QTreeWidgetItem* node)
{
    const QString key = node->data(0, KeyRole).toString();
    // Only the root has no parent; every plan node is a child of the root.
    if (!node->parent()) {
        // The root ends the current plan; the boxes keep what they show.
        m_currentPlanNumber.clear();
        m_currentNodeKey.clear();
        LoadGrid();
        return;
    }
    // Plan keys contain the bar, so left gives the number and mid gives the minutes: "03|10"
    // splits into "03" and "10".
    const qsizetype bar = key.indexOf(KeyBar);
    m_number->setText(key.left(bar));
    m_currentPlanNumber = m_number->text().trimmed();
    m_currentNodeKey = key;
    m_name->setText(node->text(0).trimmed());
    m_minutes->setText(key.mid(bar + 1));
    LoadGrid();
}

// Reads the tree's own selection, which is separate from m_currentPlanNumber. ModifyPlan and
// DeletePlan act on this number and proceed only when a current plan is set as well.
QString DisplayPlansWindow::SelectedPlanNumber() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty() || !selected.first()->parent())
        return {};
    const QString key = selected.first()->data(0, KeyRole).toString();
    // Gives the number part of the key, trimmed; the root or an empty selection gives an empty
    // string.
    return key.left(key.indexOf(KeyBar)).trimmed();
}

bool DisplayPlansWindow::GridListsLine() const
{
    // The blank row has no id cell, so an empty plan counts as listing no line.
    return !CurrentLineCell(IdColumn).isEmpty();
}

QString DisplayPlansWindow::CurrentLineCell(int column) const
{
    // With no current row, the first row is read.
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    const QTableWidgetItem* cell = m_grid->item(row, column);
    // A missing cell, as in the blank row, reads as empty.
    return cell ? cell->text().trimmed() : QString();
}

void DisplayPlansWindow::OpenDialog(const QString& window, const QString& handOverText)
{
    // The dialog reads HandOverText in its constructor, so the text must be set before the window
    // opens.
    program::Program().HandOverText = handOverText;
    program::OpenWindow(window, this);
    // Tree and grid are reloaded after the dialog, whatever it did, cancel included.
    Activate();
}

void DisplayPlansWindow::AddPlan()
{
    // Add mode carries no number; the plan dialog picks the free one itself.
    OpenDialog(QStringLiteral("FrmZwjJhszZj"), PlanDialogText({true, {}}));
}

void DisplayPlansWindow::ModifyPlan()
{
    const QString number = SelectedPlanNumber();
    if (m_currentPlanNumber.isEmpty() || number.isEmpty())
        return;
    OpenDialog(QStringLiteral("FrmZwjJhszZj"), PlanDialogText({false, number}));
}

void DisplayPlansWindow::DeletePlan()
{
    const QString number = SelectedPlanNumber();
    if (m_currentPlanNumber.isEmpty() || number.isEmpty())
        return;
    try {
        // Qualified so that the store's function is called, not this member of the same name.
        displayplans::DeletePlan(program::Program().DbConnection, number);
    } catch (const platform::DbError& error) {
        Skipped("deleting a plan", error);
        platform::ShowMessage(this, QStringLiteral("계획을 삭제하지 못했습니다. 계획과 노선은 그대로입니다."),
                              PlanNoticeTitle, platform::MsgIcon::Warning);
        return;
    }
    // The deleted plan is no longer current, so the grid goes back to the blank row.
    m_currentPlanNumber.clear();
    m_currentNodeKey.clear();
    LoadPlanTree();
    LoadGrid();
}

void DisplayPlansWindow::AddLine()
{
    if (m_currentPlanNumber.isEmpty())
        return;
    // The new line belongs to the plan the boxes currently show.
    OpenDialog(QStringLiteral("FrmZwjJhszXl"), PlanLineDialogText({true, m_currentPlanNumber, 0}));
}

void DisplayPlansWindow::ModifyLine()
{
    if (m_currentPlanNumber.isEmpty() || !GridListsLine())
        return;
    OpenDialog(QStringLiteral("FrmZwjJhszXl"),
               PlanLineDialogText({false, {}, CurrentLineCell(IdColumn).toLongLong()}));
}

void DisplayPlansWindow::DeleteLine()
{
    if (!GridListsLine())
        return;
    // Only the line's row is removed; its plan stays.
    try {
        DeletePlanLine(program::Program().DbConnection, CurrentLineCell(IdColumn).toLongLong());
    } catch (const platform::DbError& error) {
        Skipped("deleting a line", error);
        platform::ShowMessage(this, QStringLiteral("노선을 삭제하지 못했습니다."), PlanNoticeTitle,
                              platform::MsgIcon::Warning);
    }
    // Reloaded even when the delete failed, so the grid shows what the database holds.
    LoadGrid();
}

void DisplayPlansWindow::ShowDetails()
{
    if (m_currentPlanNumber.isEmpty())
        return;
    // The current row's route is passed to be marked in the details; it is empty when the grid
    // lists no line.
    OpenDialog(QStringLiteral("FrmZwjJhszXx"), PlanDetailsText({m_currentPlanNumber, CurrentLineCell(RouteColumn)}));
}

} // namespace displayplans
