// The display reader's plan assessment, ordered and unordered, of 99 plans x
// 5 lines x 20 stops over 31 days against 1,000,000 display-reader records,
// next to one scan of the records in the assessment's range in the same run,
// three runs of each. Prints the times, where they go, and the ratios of the
// medians.
#include "RecordScan.h"
#include "display/assessment/PlanAssessment.h"
#include "program/ProgramState.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace displayassessment;

// Plan numbers are written two digits wide with leading zeros, so the 99 plans are numbered "01"
// to "99". PlanName(p) for p from 0 to 98 gives the names the records draw from as well.
constexpr int Plans = 99;
constexpr int LinesPerPlan = 5;
// With 5 lines a plan, the fill makes 495 routes and 9,900 stops.
constexpr int StopsPerRoute = 20;
constexpr int Days = 31;
constexpr int Places = 500;
// Records draw their places from 500 names, but routes use only the first 400 (see the stop loop),
// so places 400 to 499 belong to no route.
constexpr int Records = 1000000;

QString Place(int n)
{
    return QStringLiteral("지점%1").arg(n);
}

QString PlanName(int n)
{
    return QStringLiteral("계획%1").arg(n);
}

// Hours wrap at midnight. 1,598 minutes gives 26 hours, and 26 % 24 = 2, so the result is
// "02:38:00".
QString TimeOfDay(int minutes)
{
    return QStringLiteral("%1:%2:00")
        .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Every line runs a route of its own; routes share places, and records fall
// on every place, also those of no route, under every plan.
void Fill(const std::shared_ptr<platform::Database>& db)
{
    // One transaction holds every insert. The inner block ends the prepared statements before the
    // commit.
    platform::Transaction tx(db);
    {
        platform::Statement stop = db->prepare(
            QStringLiteral("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, ?, ?, ?)"));
        platform::Statement route = db->prepare(QStringLiteral("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)"));
        platform::Statement plan =
            db->prepare(QStringLiteral("INSERT INTO gtjhsz (bh, jhmc, tssj) VALUES (?, ?, '10')"));
        platform::Statement line =
            db->prepare(QStringLiteral("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES (?, ?, ?, ?)"));
        for (int p = 0; p < Plans; ++p) {
            const QString number = QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0'));
            plan.reset();
            plan.bindAll({number, PlanName(p)});
            plan.exec();
            for (int l = 0; l < LinesPerPlan; ++l) {
                // r numbers the routes across all plans, from 0 to 494, so each line gets a route
                // of its own.
                const int r = p * LinesPerPlan + l;
                const QString name = QStringLiteral("노선%1").arg(r);
                route.reset();
                route.bindAll({name, program::Series::Thorn});
                route.exec();
                for (int s = 0; s < StopsPerRoute; ++s) {
                    stop.reset();
                    // The place index steps by 13 along a route and by 7 between routes, modulo
                    // 400: route 0 visits places 0, 13, 26 and so on. The next value cycles
                    // through 5, 6, 7, 8, and the stop order runs from 1 to 20.
                    stop.bindAll({name, Place((r * 7 + s * 13) % 400), 5 + s % 4, s + 1, program::Series::Thorn});
                    stop.exec();
                }
                // Each line starts r * 97 minutes into the day and runs for 240 minutes. For r =
                // 14 the start is 1,358 minutes, "22:38:00", and the end of 1,598 minutes wraps to
                // "02:38:00", so some lines run over midnight.
                const int start = (r * 97) % 1440;
                line.reset();
                line.bindAll({number, name, TimeOfDay(start), TimeOfDay(start + 240)});
                line.exec();
            }
        }
        platform::Statement record = db->prepare(
            QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, bhsx, sj, jhmc, sblb) "
                           "VALUES ('0000DEADBEEF', ?, ?, ?, ?, '', ?, ?, ?)"));
        // A fixed seed makes every run fill the same records.
        quint32 seed = 12345;
        for (int i = 0; i < Records; ++i) {
            // quint32 arithmetic wraps modulo 2^32, so the generator needs no explicit mask.
            seed = seed * 1664525u + 1013904223u;
            record.reset();
            // Persons cycle over 50 names, the four-digit number over "0001" to "0008", and the
            // fifth value over five names. Place and plan come from different bits of the seed
            // (from bit 8 and from bit 20). (seed >> 20) % Plans always names one of the plans
            // inserted above.
            record.bindAll({QStringLiteral("경비%1").arg(i % 50), Place((seed >> 8) % Places),
                            bench::RecordTime(seed, Days),
                            QStringLiteral("%1").arg(i % 8 + 1, 4, 10, QLatin1Char('0')),
                            QStringLiteral("사건%1").arg(i % 5), PlanName((seed >> 20) % Plans), program::Series::Thorn});
            record.exec();
        }
    }
    tx.commit();
}

// Three is an odd count, so Median picks the true middle run.
constexpr int Runs = 3;

// The labels are indexed by phase number and printed beside each phase's median.
const char* const PhaseNames[checks::CheckPhaseCount] = {"reading plans and stops", "expanding the visits",
                                                         "finding the records", "making the result rows",
                                                         "writing them"};

// One run's milliseconds: in all and step by step.
struct Timing {
    double ms = 0;
    // RunPlanAssessment fills these through the pointer it is passed.
    checks::PhaseTimes phases;
};

Timing Assess(const std::shared_ptr<platform::Database>& db, PlanAssessment::Kind kind, const char* what)
{
    Timing timing;
    QElapsedTimer t;
    t.start();
    // The range runs from May 1 to May Days, 2024. That date is valid only while Days is at most
    // 31.
    const AssessmentRun run = RunPlanAssessment(
        db, {kind, AllPlans, QDate(2024, 5, 1), QDate(2024, 5, Days), 30, program::Series::Thorn}, {},
        &timing.phases);
    timing.ms = t.nsecsElapsed() / 1e6;
    // The counts are read after the timer stops, so they do not weigh on ms.
    const qlonglong results = db->scalar(QStringLiteral("SELECT count(*) FROM gtjhkh")).toLongLong();
    const qlonglong onTime =
        db->scalar(QStringLiteral("SELECT count(*) FROM gtjhkh WHERE khzt = ?"), {OnTime}).toLongLong();
    std::printf("%s assessment: %lld result rows (%lld on time) in %.0f ms, end %d\n", what, results, onTime,
                timing.ms, int(run.end));
    return timing;
}

// The values are taken by copy, so sorting leaves the caller's order alone. Index size / 2 is the
// middle of an odd count and the upper of the two middle values of an even one. The vector must
// not be empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of the runs, in all and phase by phase; returns the one in all.
double PrintMedians(const std::vector<Timing>& runs, const char* what)
{
    // Each phase's median is taken on its own. The phase medians may therefore come from different
    // runs and need not add up to the overall median.
    std::vector<double> all;
    for (const Timing& run : runs)
        all.push_back(run.ms);
    const double median = Median(all);
    std::printf("%s assessment, median of %zu runs: %.0f ms\n", what, runs.size(), median);
    for (int phase = 0; phase < checks::CheckPhaseCount; ++phase) {
        std::vector<double> times;
        for (const Timing& run : runs)
            times.push_back(run.phases.nanoseconds[std::size_t(phase)] / 1e6);
        std::printf("  %-24s %6.0f ms\n", PhaseNames[phase], Median(times));
    }
    return median;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("guardtour"));
    TestEnvironment env;
    const auto db = env.open();
    bench::TimedFill([&db] { Fill(db); }, Records);

    // Round by round, so that a busy spell of the machine falls on all three.
    std::vector<double> scans;
    std::vector<Timing> ordered, unordered;
    for (int round = 0; round < Runs; ++round) {
        // ScanRecords reads the range twice and returns the second, cached pass. It reads id, dd,
        // xjsj and jhmc of every record of the series in range.
        scans.push_back(bench::ScanRecords(
            db, program::Series::Thorn,
            {QStringLiteral("id"), QStringLiteral("dd"), QStringLiteral("xjsj"), QStringLiteral("jhmc")}));
        ordered.push_back(Assess(db, PlanAssessment::Kind::Ordered, "ordered"));
        unordered.push_back(Assess(db, PlanAssessment::Kind::Unordered, "unordered"));
    }

    const double scanMs = Median(scans);
    std::printf("scan, median of %d runs: %.0f ms\n", Runs, scanMs);
    const double orderedMs = PrintMedians(ordered, "ordered");
    const double unorderedMs = PrintMedians(unordered, "unordered");
    // These are ratios of medians, not medians of ratios. A ratio above 4.00 misses the printed
    // goal.
    std::printf("ordered / scan: %.2f, unordered / scan: %.2f (medians; goal: at most 4.00)\n", orderedMs / scanMs,
                unorderedMs / scanMs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kilobytes, as Linux reports it, so dividing by 1024 gives megabytes.
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
