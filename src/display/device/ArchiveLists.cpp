/*
 * Reads what the archive window lists for the user. Plan items come from displayplans::ReadPlans.
 * Person items and the event query are filtered by the trimmed series. The distinct places of the
 * chosen plans are read from the joined stop and line tables. No function here catches a database
 * error.
 */
#include "display/device/ArchiveLists.h"

#include "display/plans/DisplayPlanStore.h"

namespace displaydevice {

QList<ArchiveItem> ArchivePlanItems(const std::shared_ptr<platform::Database>& db)
{
    QList<ArchiveItem> items;
    for (const displayplans::DisplayReaderPlan& plan : displayplans::ReadPlans(db))
        items.push_back({plan.number, plan.name});
    return items;
}

QList<ArchiveItem> ArchivePersonItems(const std::shared_ptr<platform::Database>& db, const QString& series)
{
    QList<ArchiveItem> items;
    // ORDER BY id keeps the person list in the same order on every load.
    auto st = db->prepare(QStringLiteral("SELECT bh, ry FROM gtnhry WHERE sblb = ? ORDER BY id"));
    st.bind(1, series.trimmed());
    while (st.step())
        items.push_back({st.text(0).trimmed(), st.text(1).trimmed()});
    return items;
}

platform::SqlQuery ArchiveEventQuery(const QString& series)
{
    // The query is returned with its bound series but not run, so the caller decides how to read
    // it.
    return {QStringLiteral("SELECT bh AS \"긍뵀\", sj AS \"慤숭코휭\" FROM gtsjsz WHERE sblb = ? ORDER BY id"),
            {series.trimmed()}};
}

QStringList PlacesOfPlans(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const QStringList& planNumbers)
{
    // With no plan numbers nothing is queried and the place list is empty.
    if (planNumbers.isEmpty())
        return {};
    QStringList marks;
    QVariantList params {series.trimmed()};
    // Adds one placeholder per plan number, bound after the series. For plans 3 and 7 the clause
    // reads IN (?,?) and params hold series, 3, 7, in the order of the ?s.
    for (const QString& number : planNumbers) {
        marks << QStringLiteral("?");
        params << number;
    }
    // DISTINCT lists a place once even when several lines stop at it.
    auto st = db->prepare(QStringLiteral("SELECT DISTINCT s.dd FROM gtxlsz s JOIN gtjhxl l ON s.xlmc = l.xlmc "
                                         "WHERE s.sblb = ? AND l.bh IN (%1) ORDER BY s.dd")
                              .arg(marks.join(QLatin1Char(','))));
    st.bindAll(params);
    QStringList places;
    while (st.step())
        places << st.text(0);
    return places;
}

} // namespace displaydevice
