#pragma once

#include <QTableView>
#include <QTest>

// A real double-click on a grid cell: the press and release come first.
inline void DoubleClick(QTableView& grid, int row, int column)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}
