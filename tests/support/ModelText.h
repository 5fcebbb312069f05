#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// What a list or grid shows, as the window tests read it.

// The texts of one column, row by row.
inline QStringList ModelColumn(const QAbstractItemModel& model, int column)
{
    QStringList values;
    for (int r = 0; r < model.rowCount(); ++r)
        values << model.index(r, column).data().toString();
    return values;
}

// The column headings.
inline QStringList ModelHeaders(const QAbstractItemModel& model)
{
    QStringList names;
    for (int c = 0; c < model.columnCount(); ++c)
        names << model.headerData(c, Qt::Horizontal).toString();
    return names;
}
