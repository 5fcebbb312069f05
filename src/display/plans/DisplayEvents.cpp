/*
 * Keeps a series' events in gtsjsz numbered from 001. It pads numbers to three digits, builds the
 * list and print queries, and adds or renames events after checking the name against its byte
 * limit in the current code page. A delete renumbers every higher event down within one
 * transaction. Values go to the database as bound parameters, and failures come back as an
 * EventSaveOutcome or false rather than as exceptions.
 */
#include "display/plans/DisplayEvents.h"

#include <utility>
#include <vector>

namespace displayplans {

namespace {

// The number a text reads as: its leading digits (none: 0).
int NumberValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // At most 9 digits are taken, so the value stays within int: " 0042x" reads as 42 and "abc" as
    // 0.
    while (digits < trimmed.size() && digits < 9 && trimmed.at(digits) >= QLatin1Char('0')
           && trimmed.at(digits) <= QLatin1Char('9'))
        ++digits;
    return trimmed.left(digits).toInt();
}

bool NameFits(const QString& name, const platform::CodePage& codePage)
{
    // The limit is in code-page bytes, so a name of wide characters reaches it with fewer
    // characters.
    return codePage.length(name.trimmed()) <= EventNameBytes;
}

} // namespace

QString PadNumber3(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Examples: " 7 " gives "007", "42" gives "042", "1000" gives "".
    return trimmed.size() > 3 ? QString() : QString(3 - trimmed.size(), QLatin1Char('0')) + trimmed;
}

QString NextEventNumber(int listed)
{
    // A negative count gives "", the same as a used-up series; 998 gives "999", and 999 gives ""
    // by way of PadNumber3("1000").
    return listed < 0 ? QString() : PadNumber3(QString::number(listed + 1));
}

platform::SqlQuery EventListQuery(const QString& series)
{
    return {QStringLiteral("SELECT bh AS \"긍뵀\", sj AS \"慤숭\", id FROM gtsjsz WHERE sblb = ? ORDER BY id"),
            {series.trimmed()}};
}

platform::SqlQuery EventPrintQuery(const QString& series)
{
    return {QStringLiteral("SELECT bh AS \"긍뵀\", sj AS \"慤숭\" FROM gtsjsz WHERE sblb = ?"), {series.trimmed()}};
}

EventSaveOutcome AddEvent(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const QString& number, const QString& name, const platform::CodePage& codePage)
{
    // Checked first: an empty box means no number is left, whatever the name holds.
    if (number.trimmed().isEmpty())
        return EventSaveOutcome::NoNumber;
    if (!NameFits(name, codePage))
        return EventSaveOutcome::NameTooLong;
    QString stored = name.trimmed();
    stored.remove(QLatin1Char('\''));
    try {
        db->exec(QStringLiteral("INSERT INTO gtsjsz (bh, sj, sblb) VALUES (?, ?, ?)"),
                 {number.trimmed(), stored, series.trimmed()});
    } catch (const platform::DbError&) {
        return EventSaveOutcome::Refused;
    }
    return EventSaveOutcome::Saved;
}

EventSaveOutcome RenameEvent(const std::shared_ptr<platform::Database>& db, const QString& series,
                             const QString& number, const QString& name, const platform::CodePage& codePage)
{
    if (!NameFits(name, codePage))
        return EventSaveOutcome::NameTooLong;
    try {
        db->exec(QStringLiteral("UPDATE gtsjsz SET sj = ? WHERE bh = ? AND sblb = ?"),
                 {name.trimmed(), number.trimmed(), series.trimmed()});
    } catch (const platform::DbError&) {
        return EventSaveOutcome::Refused;
    }
    return EventSaveOutcome::Saved;
}

bool DeleteEvent(const std::shared_ptr<platform::Database>& db, const QString& series, const QVariant& id)
{
    // An invalid id means no row was chosen; that counts as success with nothing done.
    if (!id.isValid())
        return true;
    try {
        // commit is the last step, so a DbError from any statement below skips it and the delete
        // and renumbering stay undone together.
        platform::Transaction transaction(db);
        // The number is read before the delete, while the row still exists; a missing or
        // non-numeric bh gives 0.
        const int deleted = NumberValue(db->scalar(QStringLiteral("SELECT bh FROM gtsjsz WHERE id = ?"), {id}).toString());
        // Only a deleted numbered event leaves a gap to close.
        if (db->exec(QStringLiteral("DELETE FROM gtsjsz WHERE id = ?"), {id}) == 1 && deleted > 0) {
            // Rows are collected first and updated only after the statement's scope ends, so no
            // update runs while the select is still stepping.
            std::vector<std::pair<QVariant, int>> higher;
            {
                platform::Statement st = db->prepare(QStringLiteral("SELECT id, bh FROM gtsjsz WHERE sblb = ?"));
                st.bind(1, series.trimmed());
                while (st.step()) {
                    const int value = NumberValue(st.text(1));
                    // Deleting 005 from 001 to 007 collects 006 and 007, which then become 005 and
                    // 006.
                    if (value > deleted)
                        higher.emplace_back(st.value(0), value);
                }
            }
            for (const auto& [rowId, value] : higher)
                db->exec(QStringLiteral("UPDATE gtsjsz SET bh = ? WHERE id = ?"),
                         {PadNumber3(QString::number(value - 1)), rowId});
        }
        transaction.commit();
    } catch (const platform::DbError&) {
        return false;
    }
    return true;
}

} // namespace displayplans
