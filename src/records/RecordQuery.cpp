#include "records/RecordQuery.h"

#include "shell/ProgramState.h"

#include <QStringList>

namespace records {

namespace {

const QString SecondFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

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
    return series.trimmed() == Series::Thorn ? display : others;
}

// The columns a grid double-click may order by, by grid column.
const QString SortFields[] = {QStringLiteral("xjsj"), QStringLiteral("ry"), QStringLiteral("nh"),
                              QStringLiteral("dd"),   QStringLiteral("bhsx"), QStringLiteral("sj"),
                              QStringLiteral("sjsz")};

bool IsSortField(const QString& field)
{
    for (const QString& known : SortFields)
        if (known == field)
            return true;
    return false;
}

platform::SqlQuery Build(const QString& columns, const RecordSelection& selection, const QString& sortField)
{
    const QString where = selection.conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.conditions;
    const QString capped = QStringLiteral("FROM gtmain%1 ORDER BY id%2 LIMIT ?")
                               .arg(where, selection.newestFirst ? QStringLiteral(" DESC") : QString());
    platform::SqlQuery query;
    query.params = selection.params;
    query.params << selection.limit;
    if (IsSortField(sortField)) {
        // The cap chooses the rows first; the chosen column orders them.
        query.sql = QStringLiteral("SELECT %1 FROM (SELECT * %2) ORDER BY %3, id").arg(columns, capped, sortField);
    } else {
        query.sql = QStringLiteral("SELECT %1 %2").arg(columns, capped);
    }
    return query;
}

} // namespace

RecordSelection SearchSelection(const RecordFilters& filters, const QString& series)
{
    RecordSelection selection;
    QStringList conditions;
    if (filters.time) {
        conditions << QStringLiteral("sblb = ? AND xjsj BETWEEN ? AND ?");
        selection.params << series.trimmed() << filters.time->from.toString(SecondFormat)
                         << filters.time->to.toString(SecondFormat);
    }
    const std::pair<const std::optional<QString>*, const char*> lists[] = {
        {&filters.place, "dd"}, {&filters.person, "ry"}, {&filters.event, "sj"}, {&filters.attribute, "bhsx"}};
    for (const auto& [value, column] : lists) {
        if (!*value)
            continue;
        conditions << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        selection.params << (*value)->trimmed();
    }
    selection.conditions = conditions.join(QStringLiteral(" AND "));
    return selection;
}

RecordSelection StoredSelection(int storedCount, const QString& series)
{
    RecordSelection selection;
    selection.conditions = QStringLiteral("sblb = ?");
    selection.params << series.trimmed();
    selection.limit = std::max(storedCount, 0);
    selection.newestFirst = true;
    return selection;
}

platform::SqlQuery GridQuery(const RecordSelection& selection, const QString& sortField)
{
    return Build(GridColumns(), selection, sortField);
}

platform::SqlQuery PrintQuery(const RecordSelection& selection, const QString& series, const QString& sortField)
{
    return Build(PrintColumns(series), selection, sortField);
}

QString SortFieldOfGridColumn(int gridColumn)
{
    if (gridColumn < 1 || gridColumn > static_cast<int>(std::size(SortFields)))
        return {};
    return SortFields[gridColumn - 1];
}

} // namespace records
