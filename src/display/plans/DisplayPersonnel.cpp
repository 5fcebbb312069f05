/*
 * Holds the SQL and rules for the gtnhry person rows of a series, the series being column sblb. It
 * provides the list, print and editable-grid queries, adding with a name-length check and a number
 * check, and deleting one row or every row of a series. Each series value is trimmed before it is
 * bound. A DbError is caught here and turned into an outcome or a false result.
 */
#include "display/plans/DisplayPersonnel.h"

namespace displayplans {

namespace {

// The quoted aliases are the column names that the person report's fields read.
const QString ListColumns = QStringLiteral(
    "bh AS \"긍뵀\", ry AS \"훙逃\", lxdh AS \"젬溝렘駕\", txdz AS \"繫祇뒈囹\"");

} // namespace

QString PadPersonNumber(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    // "7" gives "0007", "" gives "0000", and "12345" stays as it is.
    return trimmed.size() >= 4 ? trimmed : QString(4 - trimmed.size(), QLatin1Char('0')) + trimmed;
}

platform::SqlQuery PersonListQuery(const QString& series)
{
    // The hidden id comes last and also sets the order, which PersonGridSource's sourceColumns
    // list mirrors.
    return {QStringLiteral("SELECT %1, id FROM gtnhry WHERE sblb = ? ORDER BY id").arg(ListColumns),
            {series.trimmed()}};
}

platform::GridSource PersonGridSource(const QString& series)
{
    platform::GridSource source;
    source.query = PersonListQuery(series);
    source.table = QStringLiteral("gtnhry");
    source.sourceColumns = {QStringLiteral("bh"), QStringLiteral("ry"), QStringLiteral("lxdh"),
                            QStringLiteral("txdz"), QStringLiteral("id")};
    // Column 0, bh, is locked in the editable grid.
    source.lockedColumns = {0};
    return source;
}

platform::SqlQuery PersonPrintQuery(const QString& series)
{
    return {QStringLiteral("SELECT %1 FROM gtnhry WHERE sblb = ?").arg(ListColumns), {series.trimmed()}};
}

PersonAddOutcome AddPerson(const std::shared_ptr<platform::Database>& db, const QString& series,
                           const PersonEntry& entry, const platform::CodePage& codePage)
{
    const QString number = entry.number.trimmed();
    // Only a name left empty takes the number; one of blanks is stored empty.
    const QString name = (entry.name.isEmpty() ? entry.number : entry.name).trimmed();
    // The length counts code-page bytes, not characters: where a character takes two bytes, four
    // fit in 8 and five give 10 and are refused.
    if (codePage.length(name) > PersonNameBytes)
        return PersonAddOutcome::NameTooLong;
    try {
        // A valid result means a row with this number already exists in the series; an invalid one
        // lets the insert go ahead.
        const QVariant taken = db->scalar(QStringLiteral("SELECT 1 FROM gtnhry WHERE bh = ? AND sblb = ?"),
                                          {number, series.trimmed()});
        if (taken.isValid())
            return PersonAddOutcome::NumberTaken;
        db->exec(QStringLiteral("INSERT INTO gtnhry (bh, ry, lxdh, txdz, sblb) VALUES (?, ?, ?, ?, ?)"),
                 {number, name, entry.contact.trimmed(), entry.address.trimmed(), series.trimmed()});
    } catch (const platform::DbError&) {
        return PersonAddOutcome::Refused;
    }
    return PersonAddOutcome::Added;
}

bool DeletePerson(const std::shared_ptr<platform::Database>& db, const QVariant& id)
{
    if (!id.isValid())
        return true; // an empty list: nothing to delete
    try {
        db->exec(QStringLiteral("DELETE FROM gtnhry WHERE id = ?"), {id});
    } catch (const platform::DbError&) {
        return false;
    }
    return true;
}

bool DeleteSeriesPersons(const std::shared_ptr<platform::Database>& db, const QString& series)
{
    try {
        // Deletes every person row of the series in one statement.
        db->exec(QStringLiteral("DELETE FROM gtnhry WHERE sblb = ?"), {series.trimmed()});
    } catch (const platform::DbError&) {
        return false;
    }
    return true;
}

} // namespace displayplans
