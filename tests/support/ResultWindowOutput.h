#pragma once

#include "platform/Database.h"
#include "platform/Desktop.h"
#include "platform/ReportLayout.h"
#include "platform/ReportPrinter.h"
#include "support/ModelText.h"

#include <QStringList>
#include <QTableView>
#include <QTest>

// What the result-window tests read of a window: its grid's cells, and what
// it prints and exports, caught in place of the preview and the desktop.
struct ResultWindowOutput {
    QString printedLayout;
    platform::QueryRows printed;
    QStringList exported; // the written files

    ResultWindowOutput()
    {
        platform::SetReportPreviewHook([this](QWidget*, const platform::ReportLayout& layout, const platform::QueryRows& rows) {
            printedLayout = layout.name;
            printed = rows;
        });
        platform::SetDesktopOpener([this](const QString& path) {
            exported << path;
            return true;
        });
    }
    ~ResultWindowOutput()
    {
        platform::SetReportPreviewHook({});
        platform::SetDesktopOpener({});
    }
    ResultWindowOutput(const ResultWindowOutput&) = delete;
    ResultWindowOutput& operator=(const ResultWindowOutput&) = delete;

    QStringList PrintedColumn(int column) const
    {
        QStringList values;
        for (const auto& row : printed.rows)
            values << row.value(column).toString();
        return values;
    }
    static QStringList Column(const QTableView& grid, int column) { return ModelColumn(*grid.model(), column); }
};

// A real double-click on a grid cell: the press and release come first.
inline void DoubleClick(QTableView& grid, int row, int column)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}
