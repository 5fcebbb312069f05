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

TEST(ResultWindows, ADoubleClickOnAHeadingSortsByItsColumnAndPrintAndExportFollow)
{
    struct Case {
        const char* window;
        std::function<std::unique_ptr<ResultWindow>()> open;
        const char* table;
        const char* otherColumns; // the same in every row, so only the place orders them
        const char* otherValues;
        int placeColumn;
        int printButton; // export is the next
        QString printedPlace;
    };
    const Case cases[] = {
        {"ordered", [] { return std::make_unique<OrderedCheckWindow>(); }, "gtyxjhss", "xlmc, jhsj, ry, khzt",
         "'A', '2024-05-01 08:00:00', '경비', '미순찰'", 3, 3, QStringLiteral("장소")},
        {"unordered", [] { return std::make_unique<UnorderedCheckWindow>(); }, "gtwxjhss", "xlmc, kssj, jssj, ry, khzt",
         "'A', '2024-05-01 08:00:00', '2024-05-01 10:00:00', '경비', '미순찰'", 4, 2, QStringLiteral("장소")},
        {"multi-day", [] { return std::make_unique<MultiDayCheckWindow>(); }, "gtdtjhss", "xlmc, kssj, jssj, ry, khzt",
         "'A', '2024-10-2', '2024-10-5', '경비', '미순찰'", 3, 2, QStringLiteral("장소")},
        {"assessment", [] { return std::make_unique<displayassessment::AssessmentWindow>(); }, "gtjhkh",
         "bh, jhmc, xlmc, ry, jhsj, khzt", "'0001', 'P1', 'A', '경비', '2024-05-01 08:00:00', '灌돕'", 3, 3,
         QStringLiteral("뒈듐")},
    };
    const QStringList byPlace = {"정문", "창고", "후문"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ResultWindowFixture f;
        program::Program().UserRole = program::Roles::Top;
        program::Program().OrderedCheckOrder.clear();
        program::Program().UnorderedCheckSortColumn.clear();
        program::Program().MultiDayCheckSortColumn.clear();
        for (const char* place : {"창고", "정문", "후문"})
            f.db->exec(QStringLiteral("INSERT INTO %1 (%2, dd) VALUES (%3, ?)")
                           .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.otherColumns),
                                QString::fromUtf8(c.otherValues)),
                       {QString::fromUtf8(place)});
        const std::unique_ptr<ResultWindow> w = c.open();
        w->show();
        QTableView& grid = *w->grid();
        ASSERT_EQ(grid.model()->rowCount(), 3);
        ASSERT_EQ(ModelColumn(*grid.model(), c.placeColumn), (QStringList{"창고", "정문", "후문"}));

        DoubleClickHeading(grid, c.placeColumn);
        EXPECT_EQ(ModelColumn(*grid.model(), c.placeColumn), byPlace);
        w->PressButton(c.printButton);
        EXPECT_EQ(f.Printed(c.printedPlace), byPlace);
        w->PressButton(c.printButton + 1);
        ASSERT_EQ(f.exported.size(), 1);
        EXPECT_EQ(ExportedColumn(f.exported.front(), c.printedPlace), byPlace);
    }
}
