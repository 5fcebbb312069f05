// What the result windows share: a double-click on a column's heading sorts
// the rows as one on a cell of the column does, and print and export follow.

#include "CheckFixture.h"

#include "checks/MultiDayCheckWindow.h"
#include "checks/OrderedCheckWindow.h"
#include "checks/UnorderedCheckWindow.h"
#include "display/assessment/AssessmentWindow.h"
#include "program/Roles.h"
#include "support/GridCells.h"
#include "support/ModelText.h"
#include "support/QtPrinters.h"
#include "support/SheetText.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace checks;

namespace {

// The texts of an exported column, found by its header, below the header row.
QStringList ExportedColumn(const QString& path, const QString& header)
{
    const SheetCells sheet(path);
    for (char column = 'A'; column <= 'Z'; ++column) {
        const QString letter {QLatin1Char(column)};
        if (!sheet.has(letter + "1") || sheet.at(letter + "1").text != header)
            continue;
        QStringList texts;
        for (int row = 2; sheet.has(letter + QString::number(row)); ++row)
            texts << sheet.at(letter + QString::number(row)).text;
        return texts;
    }
    return {};
}

} // namespace

// Every column a window sorts by, also one that names no result column or
// sorts by a hidden key: the grid, the printed rows and the exported sheet
// come in the same order, numbers by their value before other texts, empty
// texts among the texts. Each row is told by its place; a column is sorted
// from its heading or from a cell, in turn.
TEST(ResultWindows, EverySortedColumnOrdersTheGridAndPrintAndExportAlike)
{
    struct Case {
        const char* window;
        std::function<std::unique_ptr<ResultWindow>()> open;
        const char* table;
        const char* columns;
        std::vector<QVariantList> rows; // the place third
        int placeColumn;
        int printButton; // export is the next
        QString printedPlace;
        // By grid column: the places in the order its sort gives.
        std::vector<std::pair<int, const char*>> sorted;
    };
    const Case cases[] = {
        {"ordered", [] { return std::make_unique<OrderedCheckWindow>(); }, "gtyxjhss", "xlmc, jhsj, dd, ry, xjsj, khzt",
         {{"B노선", "2024-05-01 10:00:00", "다", "10", "", "미순찰"},
          {"A노선", "2024-05-01 08:00:00", "라", "9", "2024-05-01 08:05:00", "정시순찰"},
          {"A노선", "2024-05-01 09:00:00", "가", "경비", "2024-05-01 09:20:00", "정시순찰"},
          {"C노선", "2024-05-01 07:00:00", "나", "", "", "미순찰"}},
         3, 3, QStringLiteral("장소"),
         {{0, "라가다나"}, {1, "나라가다"}, {2, "라다나가"}, {3, "가나다라"}, {4, "다나라가"}, {5, "다나라가"}}},
        {"unordered", [] { return std::make_unique<UnorderedCheckWindow>(); }, "gtwxjhss",
         "xlmc, kssj, dd, jssj, ry, xjsj, khzt",
         {{"B노선", "2024-05-01 08:00:00", "다", "2024-05-01 10:00:00", "10", "", "미순찰"},
          {"A노선", "2024-05-02 08:00:00", "라", "2024-05-02 09:00:00", "9", "2024-05-02 08:30:00", "정시순찰"},
          {"A노선", "2024-05-01 07:00:00", "가", "2024-05-01 11:00:00", "경비", "2024-05-01 07:10:00", "정시순찰"},
          {"C노선", "2024-05-01 06:00:00", "나", "2024-05-01 06:30:00", "", "", "미순찰"}},
         4, 2, QStringLiteral("장소"),
         {{0, "라가다나"}, {1, "나가다라"}, {2, "나다가라"}, {3, "라다나가"}, {4, "가나다라"}, {5, "다나가라"},
          {6, "다나라가"}}},
        {"multi-day", [] { return std::make_unique<MultiDayCheckWindow>(); }, "gtdtjhss",
         "xlmc, kssj, dd, jssj, khzt, sdsj, ry",
         {{"B", "2024-10-2", "다", "2024-10-5", "미순찰", "", "10"},
          {"A", "2024-9-30", "라", "2024-10-1", "실시간 점검", "2024-09-30 08:00:00", "9"},
          {"A", "2024-10-10", "가", "2024-10-12", "실시간 점검", "2024-10-11 09:00:00", "경비"},
          {"C", "2024-10-3", "나", "2024-10-4", "미순찰", "", ""}},
         3, 2, QStringLiteral("장소"),
         {{0, "라가다나"}, {1, "라다나가"}, {2, "라나다가"}, {3, "가나다라"}, {4, "다나라가"}, {5, "다나라가"},
          {8, "라다나가"}}},
        {"assessment", [] { return std::make_unique<displayassessment::AssessmentWindow>(); }, "gtjhkh",
         "bh, jhmc, dd, xlmc, ry, jhsj, xjsj, khzt, sj",
         {{"12", "P2", "다", "B", "10", "2024-05-01 10:00:00", "2024-05-01 10:02:00", "硫珂", "화재"},
          {"", "P1", "라", "A", "", "2024-05-01 08:00:00", "", "灌돕", ""},
          {"3", "P1", "가", "C", "9", "2024-05-01 09:00:00", "2024-05-01 09:01:00", "硫珂", "정상"},
          {"7", "P3", "나", "A", "경비", "2024-05-01 07:00:00", "2024-05-01 07:30:00", "硫珂", "누수"}},
         3, 3, QStringLiteral("뒈듐"),
         {{0, "가나다라"}, {1, "라가다나"}, {2, "라나다가"}, {3, "가나다라"}, {4, "가다라나"}, {5, "나라가다"},
          {6, "나가다라"}, {7, "라다가나"}, {8, "라나가다"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ResultWindowFixture f;
        program::Program().UserRole = program::Roles::Top;
        program::Program().OrderedCheckFilter.clear();
        program::Program().OrderedCheckOrder.clear();
        program::Program().OrderedCheckSortColumn = -1;
        program::Program().UnorderedCheckSortColumn = -1;
        for (const QVariantList& row : c.rows)
            f.db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.columns),
                                QStringList(row.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                       row);
        const std::unique_ptr<ResultWindow> w = c.open();
        w->show();
        QTableView& grid = *w->grid();
        ASSERT_EQ(grid.model()->rowCount(), 4);
        bool fromHeading = true;
        for (const auto& [column, places] : c.sorted) {
            SCOPED_TRACE(column);
            QStringList expected;
            for (const QChar place : QString::fromUtf8(places))
                expected << QString(place);
            if (fromHeading)
                DoubleClickHeading(grid, column);
            else
                DoubleClick(grid, 1, column);
            fromHeading = !fromHeading;
            EXPECT_EQ(ModelColumn(*grid.model(), c.placeColumn), expected);
            w->PressButton(c.printButton);
            EXPECT_EQ(f.Printed(c.printedPlace), expected);
            f.exported.clear();
            w->PressButton(c.printButton + 1);
            ASSERT_EQ(f.exported.size(), 1);
            EXPECT_EQ(ExportedColumn(f.exported.front(), c.printedPlace), expected);
        }
    }
}
