/*
 * Reads the records window's four filter lists, each through one statement bound to a single
 * series value. Column runs a statement and collects its first column trimmed; a database error
 * ends the read and keeps whatever rows were already collected. StoredSeries reads the series from
 * the main settings row, or empty text when that row cannot be read. Places, persons and
 * attributes use the series passed in, while the events use a series chosen from the stored
 * setting instead.
 */
#include "records/RecordFilterLists.h"

#include "program/MainSettingsRow.h"
#include "program/ProgramState.h"

namespace records {

namespace {

QStringList Column(const std::shared_ptr<platform::Database>& db, const QString& sql, const QString& series)
{
    QStringList values;
    try {
        platform::Statement st = db->prepare(sql);
        st.bind(1, series);
        // Rows come in the statement's ORDER BY id, so the list keeps the table's stored order,
        // duplicates included.
        while (st.step())
            values << st.text(0).trimmed();
    } catch (const platform::DbError&) {
    }
    return values;
}

QString StoredSeries(const std::shared_ptr<platform::Database>& db)
{
    try {
        if (const auto settings = program::MainSettingsRow::Read(db))
            return settings->series;
    } catch (const platform::DbError&) {
    }
    return {};
}

} // namespace

RecordFilterLists ReadFilterLists(const std::shared_ptr<platform::Database>& db, const QString& series)
{
    RecordFilterLists lists;
    // Without a connection every list stays empty.
    if (!db)
        return lists;
    // Trimmed once, so the three series-bound lists all compare against the same value.
    const QString inForce = series.trimmed();
    lists.places = Column(db, QStringLiteral("SELECT dd FROM gtnhdd WHERE sblb = ? ORDER BY id"), inForce);
    lists.persons = Column(db, QStringLiteral("SELECT ry FROM gtnhry WHERE sblb = ? ORDER BY id"), inForce);
    lists.attributes = Column(db, QStringLiteral("SELECT bhsx FROM gtbhsz WHERE sblb = ? ORDER BY id"), inForce);
    // The events ignore the series in force: only a stored Fern series selects its own events, and
    // any other stored value, including none, selects the Polled series.
    const QString eventSeries =
        StoredSeries(db) == program::Series::Fern ? program::Series::Fern : program::Series::Polled;
    lists.events = Column(db, QStringLiteral("SELECT sj FROM gtsjsz WHERE sblb = ? ORDER BY id"), eventSeries);
    return lists;
}

} // namespace records
