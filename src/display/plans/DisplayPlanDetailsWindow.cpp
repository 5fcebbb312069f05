/*
 * Shows one plan's timetable, read-only, built entirely in the constructor. ReadPlanDetailsText
 * turns the program's hand-over text into a plan number and a route to mark. PlanTimetable returns
 * one row per stop, shown as route, place, due time and order. Rows of the marked route get
 * MarkColour as background, and adjacent rows with the same route are merged into one route cell.
 * The only button closes the window.
 */
#include "display/plans/DisplayPlanDetailsWindow.h"

#include "display/plans/DisplayPlanHandOver.h"
#include "display/plans/DisplayPlanTexts.h"
#include "display/plans/DisplayPlanTimetable.h"
#include "platform/ColumnFit.h"
#include "platform/SpanTextDelegate.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace displayplans {

namespace {
// These sizes are pixels, unlike the twips used in the other windows: 400 / 15 gives 26 and 100 /
// 15 gives 6 under integer division.
constexpr int GridWidth = 560;
constexpr int RowNumberWidth = 400 / 15;
constexpr int ColumnMargin = 100 / 15;
// The marked route's rows: red 0x80, green 0x80, blue 0xFF.
const QColor MarkColour(0x80, 0x80, 0xFF);
} // namespace

DisplayPlanDetailsWindow::DisplayPlanDetailsWindow(QWidget* parent) : platform::GrowingDialog(parent)
{
    setObjectName(QStringLiteral("FrmZwjJhszXx"));
    setWindowTitle(QStringLiteral("셕뺍圈玖斤口"));
    program::OpenDatabase();

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->verticalHeader()->setFixedWidth(RowNumberWidth);
    m_grid->setMinimumSize(GridWidth, 360);
    new platform::SpanTextDelegate(m_grid);
    auto* exit = new QPushButton(QStringLiteral("藁  놔"), this);
    exit->setObjectName(QStringLiteral("Command2"));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    m_grid->setColumnCount(4);
    // The starts then come from (560 / 4 - 6) = 134 pixels per column against 560, both turned
    // into twips through TwipsPerPixel.
    m_grid->setHorizontalHeaderLabels({RouteHeader, QStringLiteral("뒈듐츰냔"), QStringLiteral("셕뺍珂쇌"),
                                       QStringLiteral("뒈듐糠埼")});
    (new platform::ColumnFit(m_grid))
        ->SetStarts(platform::EveryColumn((GridWidth / 4 - ColumnMargin) * platform::TwipsPerPixel,
                                          GridWidth * platform::TwipsPerPixel));

    // Without a readable request no query runs, and the grid shows one empty row.
    const auto request = ReadPlanDetailsText(program::Program().HandOverText);
    std::vector<PlanTimetableRow> rows;
    try {
        if (request)
            rows = PlanTimetable(program::Program().DbConnection, request->planNumber,
                                 program::Program().CurrentSeries);
    } catch (const platform::DbError& error) {
        // A read error is written to stderr, and the grid then shows one empty row.
        std::fprintf(stderr, "guardtour: plan details: %s\n", error.what());
    }
    // Without a stop the grid keeps one empty row, numbered 1.
    m_grid->setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
    const QString marked = request ? request->route : QString();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const PlanTimetableRow& stop = rows[static_cast<size_t>(row)];
        const QString cells[] = {stop.route, stop.place, stop.due, stop.order};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // An empty route to mark colours no row, even stops whose route is also empty.
            if (!marked.isEmpty() && stop.route == marked)
                item->setBackground(MarkColour);
            m_grid->setItem(row, column, item);
        }
    }
    // Adjacent rows of one route show it in one cell.
    for (int first = 0; first < static_cast<int>(rows.size());) {
        int next = first + 1;
        while (next < static_cast<int>(rows.size()) && rows[static_cast<size_t>(next)].route == rows[static_cast<size_t>(first)].route)
            ++next;
        // A group of one row gets no span.
        if (next - first > 1)
            m_grid->setSpan(first, 0, next - first, 1);
        first = next;
    }
}

} // namespace displayplans
