/*
 * Reads and writes display-reader plans in gtjhsz, their lines in gtjhxl, and the route names in
 * gtxlmc, all through prepared statements with bound values. Plans are keyed by their two-digit
 * number bh and lines by id. A line refers to its plan by bh, so DeletePlan removes the plan and
 * its lines in one transaction. Text read back is trimmed before it reaches the dialogs and the
 * window.
 */
#include "display/plans/DisplayPlanStore.h"

#include "platform/Database.h"

#include <QSet>

namespace displayplans {

namespace {

DisplayReaderPlan PlanOf(const platform::Statement& st)
{
    // Columns are read by position, in the order bh, jhmc, tssj used by both plan SELECTs.
    return {st.text(0).trimmed(), st.text(1).trimmed(), st.text(2).trimmed()};
}

DisplayReaderPlanLine LineOf(const platform::Statement& st)
{
    // id is read as a number; the other four columns, in LineColumns order, are read as text and
    // trimmed.
    return {st.value(0).toLongLong(), st.text(1).trimmed(), st.text(2).trimmed(), st.text(3).trimmed(),
            st.text(4).trimmed()};
}

// Ends with a space so that a WHERE clause can follow directly.
const QString LineColumns = QStringLiteral("SELECT id, bh, xlmc, kssj, jssj FROM gtjhxl ");

// The lines that a fixed condition with one bound value selects, in stored order.
std::vector<DisplayReaderPlanLine> LinesWhere(const DbPtr& db, const QString& condition, const QString& value)
{
    std::vector<DisplayReaderPlanLine> lines;
    // Only fixed conditions from this file are spliced into the SQL; the value is bound as its
    // single parameter.
    auto st = db->prepare(LineColumns + QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY id"));
    st.bind(1, value);
    while (st.step())
        lines.push_back(LineOf(st));
    return lines;
}

} // namespace

std::vector<DisplayReaderPlan> ReadPlans(const DbPtr& db)
{
    std::vector<DisplayReaderPlan> plans;
    auto st = db->prepare(QStringLiteral("SELECT bh, jhmc, tssj FROM gtjhsz ORDER BY rowid"));
    while (st.step())
        plans.push_back(PlanOf(st));
    return plans;
}

std::optional<DisplayReaderPlan> ReadPlan(const DbPtr& db, const QString& number)
{
    auto st = db->prepare(QStringLiteral("SELECT bh, jhmc, tssj FROM gtjhsz WHERE bh = ? ORDER BY rowid"));
    st.bind(1, number);
    // When several rows match, the first by rowid is returned.
    if (!st.step())
        return std::nullopt;
    return PlanOf(st);
}

QString FreePlanNumber(const DbPtr& db)
{
    QSet<QString> taken;
    auto st = db->prepare(QStringLiteral("SELECT bh FROM gtjhsz"));
    while (st.step())
        taken.insert(st.text(0).trimmed());
    // With 01, 02 and 04 taken, the loop returns "03" and reuses the gap that a delete left.
    for (int n = 1; n <= HighestPlanNumber; ++n) {
        // Zero-padded to two digits: 3 becomes "03", the form IsPlanNumber accepts.
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(number))
            return number;
    }
    return {};
}

bool AddPlan(const DbPtr& db, const DisplayReaderPlan& plan)
{
    // The insert and the duplicate check form one statement, so no row is written when any plan's
    // trimmed bh equals the number. The result is compared with 1, the single row an insert
    // changes.
    return db->exec(QStringLiteral("INSERT INTO gtjhsz (bh, jhmc, tssj) SELECT ?, ?, ? "
                                   "WHERE NOT EXISTS (SELECT 1 FROM gtjhsz WHERE trim(bh) = ?)"),
                    {plan.number, plan.name, plan.warningMinutes, plan.number})
        == 1;
}

void ModifyPlan(const DbPtr& db, const DisplayReaderPlan& plan)
{
    db->exec(QStringLiteral("UPDATE gtjhsz SET jhmc = ?, tssj = ? WHERE bh = ?"),
             {plan.name, plan.warningMinutes, plan.number});
}

void DeletePlan(const DbPtr& db, const QString& number)
{
    // The commit is reached only after both deletes have succeeded.
    platform::Transaction transaction(db);
    db->exec(QStringLiteral("DELETE FROM gtjhsz WHERE bh = ?"), {number});
    db->exec(QStringLiteral("DELETE FROM gtjhxl WHERE bh = ?"), {number});
    transaction.commit();
}

std::vector<DisplayReaderPlanLine> ReadPlanLines(const DbPtr& db, const QString& planNumber)
{
    return LinesWhere(db, QStringLiteral("bh = ?"), planNumber);
}

std::vector<DisplayReaderPlanLine> ReadPlanLinesNamed(const DbPtr& db, const QString& name)
{
    return LinesWhere(db, QStringLiteral("bh IN (SELECT bh FROM gtjhsz WHERE jhmc = ?)"), name);
}

std::optional<DisplayReaderPlanLine> ReadPlanLine(const DbPtr& db, qint64 id)
{
    auto st = db->prepare(LineColumns + QStringLiteral("WHERE id = ?"));
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    return LineOf(st);
}

void AddPlanLine(const DbPtr& db, const DisplayReaderPlanLine& line)
{
    // No id is given; the new row's id comes from the database.
    db->exec(QStringLiteral("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES (?, ?, ?, ?)"),
             {line.planNumber, line.route, line.start, line.end});
}

void ModifyPlanLine(const DbPtr& db, const DisplayReaderPlanLine& line)
{
    // bh is not in the SET list, so a line never moves to another plan.
    db->exec(QStringLiteral("UPDATE gtjhxl SET xlmc = ?, kssj = ?, jssj = ? WHERE id = ?"),
             {line.route, line.start, line.end, line.id});
}

void DeletePlanLine(const DbPtr& db, qint64 id)
{
    db->exec(QStringLiteral("DELETE FROM gtjhxl WHERE id = ?"), {id});
}

QStringList RoutesOfSeries(const DbPtr& db, const QString& series)
{
    QStringList routes;
    auto st = db->prepare(QStringLiteral("SELECT xlmc FROM gtxlmc WHERE sblb = ? ORDER BY id"));
    // The series is trimmed before binding; the route names are returned untrimmed.
    st.bind(1, series.trimmed());
    while (st.step())
        routes << st.text(0);
    return routes;
}

} // namespace displayplans
