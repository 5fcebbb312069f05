#pragma once

#include "platform/Database.h"

#include <QStringList>

// The rows of a query as texts, the columns joined by "|" and a missing value
// shown as "-". params are bound to the query's placeholders.
inline QStringList TableRows(platform::Database& db, const QString& sql, const QVariantList& params = {})
{
    QStringList rows;
    auto st = db.prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? QStringLiteral("-") : st.text(c));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
