#pragma once

#include "checks/CheckRun.h"
#include "checks/CheckVisits.h"
#include "checks/PhaseClock.h"
#include "display/plans/DisplayPlanStore.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// The assessment of the display reader's plans against its tour records.
namespace displayassessment {

// The result table: one row per expected visit of the last run.
inline const QString ResultTable = QStringLiteral("gtjhkh");
// The states of a visit: on time, missed.
inline const QString OnTime = QStringLiteral("硫珂");
inline const QString Missed = QStringLiteral("灌돕");
// "to": joins the two ends of an unordered row's window.
inline const QString WindowJoin = QStringLiteral("逞");
// The plan choice that assesses every plan.
inline const QString AllPlans = QStringLiteral("홍꼬");

// How a run ended. A run stops at the first plan without lines and at the
// first line whose route has no stop in the series; the rows before are kept.
enum class AssessmentEnd { Completed, NoPlans, PlanWithoutLines, RouteWithoutStops, Failed };

// The notices of a run that ends early: no plan at all, a plan without
// lines, a route without stops. They hold a compatibility ideograph (U+F909)
// and a private-use character (U+E047) that a Unicode normalisation would
// change or an editor drop, so they stand as escapes.
inline const QString NoPlansText = QStringLiteral("청唐쏵\uF909셕뺍\uE047零！");
inline const QString PlanWithoutLinesText = QStringLiteral("청唐뚤맡셕뺍쏵\uF909窟쨌\uE047零！");
inline const QString RouteWithoutStopsText = QStringLiteral("맡窟쨌청唐\uE047零뒈듐斤口！");

// A plan as assessed: the name its records carry, and its lines.
struct AssessedPlan {
    QString name;
    std::vector<displayplans::DisplayReaderPlanLine> lines;
};

struct AssessmentOutcome {
    AssessmentEnd end = AssessmentEnd::Completed;
    int skippedLines = 0; // lines whose times could not be read
    std::vector<QVariantList> rows;
};

// Every line of every plan, on every day of the range, expects one visit per
// stop of its route. Ordered: each stop is due at its planned time (the
// checks' PlannedVisits) within the tolerance. Unordered: every stop is due
// within the line's daily window, start to end, over midnight when the end
// is not later than the start. A visit is on time when a record of the plan
// at its place lies in its window; a record is never used up.
class PlanAssessment {
public:
    enum class Kind { Ordered, Unordered };

    // The columns of gtjhkh the result rows fill, in the order of their values.
    static const QStringList& ResultColumns();

    PlanAssessment(Kind kind, const QDate& firstDay, const QDate& lastDay, int toleranceMinutes);

    // Plans and lines in the order given, then days ascending and stops in
    // ascending `sx`. No plan at all ends as NoPlans. A line whose times are
    // no times of day is skipped and counted. `pump` is called once per line.
    AssessmentOutcome Run(const std::vector<AssessedPlan>& plans, const checks::StopsOf& stopsOf,
                          const checks::RecordFinder& finder, const std::function<void()>& pump = {}) const;

private:
    AssessmentEnd Expand(const std::vector<AssessedPlan>& plans, const checks::StopsOf& stopsOf,
                         const std::function<void()>& pump, std::vector<checks::ExpectedVisit>& visits,
                         int& skippedLines) const;
    bool AddVisits(const QString& plan, const displayplans::DisplayReaderPlanLine& line,
                   const std::vector<checks::CheckStop>& stops, std::vector<checks::ExpectedVisit>& visits) const;

    Kind m_kind;
    QDate m_firstDay;
    QDate m_lastDay;
    int m_tolerance;
};

// What a run is given, read once when it starts.
struct AssessmentSettings {
    PlanAssessment::Kind kind = PlanAssessment::Kind::Ordered;
    QString planChoice; // AllPlans, or a plan name (trimmed; the empty text too)
    QDate firstDay;
    QDate lastDay;
    int toleranceMinutes = 30;
    QString series;
};

struct AssessmentRun {
    AssessmentEnd end = AssessmentEnd::Completed;
    int skippedLines = 0;
};

// The plans a choice names: every plan in stored order with its lines, or
// one entry for the chosen name with the lines of every plan of that name.
std::vector<AssessedPlan> ReadAssessedPlans(const std::shared_ptr<platform::Database>& db,
                                            const QString& planChoice);

// Reads the plans, the stops and the records of the series, runs the
// assessment and stores its rows in gtjhkh in one transaction, replacing the
// last run's. When the database fails the run ends as Failed and the table
// is emptied where it still can be. `phases`, when given, gets the time of
// each step added to it.
AssessmentRun RunPlanAssessment(const std::shared_ptr<platform::Database>& db, const AssessmentSettings& settings,
                                const std::function<void()>& pump = {}, checks::PhaseTimes* phases = nullptr);

} // namespace displayassessment
