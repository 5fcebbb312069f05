/*
 * Builds the SQL texts over gtmain from fixed column tables and keeps every value as a bound
 * parameter. A RecordSelection gathers the conditions, their values, the row cap and the id order;
 * SearchSelection and StoredSelection each make one, and GridQuery turns it into the select the
 * grid lists and hands on. ListedRecords reads the listed rows back by id, in chunks, for print
 * and export, and returns them in the order of the ids given. SortFieldOfGridColumn maps a grid
 * column to its gtmain column for sorting.
 */
#include "records/RecordQuery.h"

#include "platform/StoredTime.h"
#include "program/ProgramState.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace records {

namespace {

// One entry of a select list: a gtmain column and the alias it is shown under.
struct SelectedColumn {
    const char* column;
    const QString* alias; // none: the column under its own name
};

QString ColumnList(std::initializer_list<SelectedColumn> columns)
{
    QStringList parts;
    for (const SelectedColumn& c : columns)
        parts << (c.alias ? QStringLiteral("%1 AS \"%2\"").arg(QLatin1String(c.column), *c.alias)
                          : QString::fromLatin1(c.column));
    return parts.join(QStringLiteral(", "));
}

const QString& GridColumns()
{
    using namespace RecordColumn;
    // Built once; the order fixes the model's columns, so id lands at index 7 and the raw time
    // copy at index 8, which RecordGridModel reads by those positions.
    static const QString columns = ColumnList({{"xjsj", &Time},
                                               {"ry", &Person},
                                               {"nh", &Card},
                                               {"dd", &Place},
                                               {"bhsx", &Attribute},
                                               {"sj", &Event},
                                               {"sjsz", &Value},
                                               {"id", nullptr},
                                               {"xjsj", nullptr}});
    return columns;
}

const QString& PrintColumns(const QString& series)
{
    using namespace RecordColumn;
    static const QString display = ColumnList({{"nh", &Card},
                                               {"dd", &Place},
                                               {"ry", &Person},
                                               {"xjsj", &Time},
                                               {"jhmc", &Plan},
                                               {"bhsx", &Attribute},
                                               {"sj", &Event},
                                               {"sjsz", &Value}});
    static const QString others = ColumnList(
        {{"xjsj", &Time}, {"ry", &Person}, {"nh", &Card}, {"dd", &Place}, {"bhsx", &Attribute}, {"sj", &Event}});
    // Both lists are built on the first call; the series only picks which one a call returns.
    return series.trimmed() == program::Series::Thorn ? display : others;
}

// The gtmain columns of grid columns 1 to 7, as a double-click names them.
const QString SortFields[] = {QStringLiteral("xjsj"), QStringLiteral("ry"), QStringLiteral("nh"),
                              QStringLiteral("dd"),   QStringLiteral("bhsx"), QStringLiteral("sj"),
                              QStringLiteral("sjsz")};

// Ids read per statement: the database takes at most 999 bound values.
constexpr std::size_t IdsPerRead = 500;

} // namespace

RecordSelection SearchSelection(const RecordFilters& filters, const QString& series)
{
    RecordSelection selection;
    QStringList conditions;
    // Values are pushed in the same order as their placeholders appear: the series and the two
    // times first, then the list filters.
    if (filters.time) {
        conditions << QStringLiteral("sblb = ? AND xjsj BETWEEN ? AND ?");
        // Times are bound as stored-format text, so BETWEEN compares text and includes both ends:
        // the default range from midnight today to midnight tomorrow also takes in a record
        // stamped exactly at midnight tomorrow.
        selection.params << series.trimmed() << filters.time->from.toString(platform::StoredTimeFormat)
                         << filters.time->to.toString(platform::StoredTimeFormat);
    }
    // Column names come from this fixed table; only the values are bound.
    const std::pair<const std::optional<QString>*, const char*> lists[] = {
        {&filters.place, "dd"}, {&filters.person, "ry"}, {&filters.event, "sj"}, {&filters.attribute, "bhsx"}};
    for (const auto& [value, column] : lists) {
        // An unset filter is skipped; one that is set with empty text still adds a condition that
        // matches only empty values.
        if (!*value)
            continue;
        conditions << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        selection.params << (*value)->trimmed();
    }
    // With no filter set the conditions are empty and GridQuery writes no WHERE.
    selection.conditions = conditions.join(QStringLiteral(" AND "));
    return selection;
}

RecordSelection StoredSelection(int storedCount, const QString& series)
{
    RecordSelection selection;
    selection.conditions = QStringLiteral("sblb = ?");
    selection.params << series.trimmed();
    // A negative count is clamped to 0, giving LIMIT 0 and so no rows.
    selection.limit = std::max(storedCount, 0);
    // Descending by id, so the cap keeps the newest rows.
    selection.newestFirst = true;
    return selection;
}

platform::SqlQuery GridQuery(const RecordSelection& selection)
{
    const QString where = selection.conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.conditions;
    platform::SqlQuery query;
    // For a stored selection this reads ... WHERE sblb = ? ORDER BY id DESC LIMIT ?; the cap is
    // bound last, after the condition values.
    query.sql = QStringLiteral("SELECT %1 FROM gtmain%2 ORDER BY id%3 LIMIT ?")
                    .arg(GridColumns(), where, selection.newestFirst ? QStringLiteral(" DESC") : QString());
    query.params = selection.params;
    query.params << selection.limit;
    return query;
}

platform::QueryRows ListedRecords(const std::shared_ptr<platform::Database>& db, const std::vector<qint64>& ids,
                                  const QString& series)
{
    const QString select = QStringLiteral("SELECT %1, id FROM gtmain WHERE id IN (%2)");
    const QString columns = PrintColumns(series);
    platform::QueryRows listed;
    // IN (NULL) matches no row but still yields the column names, so an empty id list still gives
    // the headers.
    listed.columns = platform::ReadAll(db, {select.arg(columns, QStringLiteral("NULL")), {}}).columns;
    // Drops the trailing id column that follows the print columns.
    listed.columns.removeLast();
    QHash<qint64, QVariantList> byId;
    // Ids are read in chunks of IdsPerRead: 1200 ids take three reads of 500, 500 and 200.
    for (std::size_t first = 0; first < ids.size(); first += IdsPerRead) {
        const std::size_t count = std::min(IdsPerRead, ids.size() - first);
        platform::SqlQuery chunk;
        QStringList marks;
        for (std::size_t i = first; i < first + count; ++i) {
            marks << QStringLiteral("?");
            chunk.params << ids[i];
        }
        chunk.sql = select.arg(columns, marks.join(QLatin1Char(',')));
        for (QVariantList& row : platform::ReadAll(db, chunk).rows) {
            // The id is taken off the row's end, leaving only the print columns stored under it.
            const qint64 id = row.takeLast().toLongLong();
            byId.insert(id, std::move(row));
        }
    }
    // Rows are emitted in the caller's id order, whatever order the database returned them in; an
    // id not found is skipped, and an id given twice emits its row twice.
    for (const qint64 id : ids) {
        const auto found = byId.constFind(id);
        if (found != byId.constEnd())
            listed.rows.push_back(*found);
    }
    return listed;
}

QString SortFieldOfGridColumn(int gridColumn)
{
    // Grid column 0 is the row-number column, and columns past 7 (id and raw time) have no sort
    // field.
    if (gridColumn < 1 || gridColumn > static_cast<int>(std::size(SortFields)))
        return {};
    return SortFields[gridColumn - 1];
}

} // namespace records
