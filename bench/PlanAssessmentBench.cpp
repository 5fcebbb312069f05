// The display reader's plan assessment, ordered and unordered, of 99 plans x
// 5 lines x 20 stops over 31 days against 1,000,000 display-reader records,
// next to one scan of the records in the assessment's range in the same run.
// Prints the times and their ratios.
#include "RecordScan.h"
#include "display/assessment/PlanAssessment.h"
#include "program/ProgramState.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

using namespace displayassessment;

constexpr int Plans = 99;
constexpr int LinesPerPlan = 5;
constexpr int StopsPerRoute = 20;
constexpr int Days = 31;
constexpr int Places = 500;
constexpr int Records = 1000000;

QString Place(int n)
{
    return QStringLiteral("지점%1").arg(n);
}

QString PlanName(int n)
{
    return QStringLiteral("계획%1").arg(n);
}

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
                const int r = p * LinesPerPlan + l;
                const QString name = QStringLiteral("노선%1").arg(r);
                route.reset();
                route.bindAll({name, program::Series::Thorn});
                route.exec();
                for (int s = 0; s < StopsPerRoute; ++s) {
                    stop.reset();
                    stop.bindAll({name, Place((r * 7 + s * 13) % 400), 5 + s % 4, s + 1, program::Series::Thorn});
                    stop.exec();
                }
                const int start = (r * 97) % 1440;
                line.reset();
                line.bindAll({number, name, TimeOfDay(start), TimeOfDay(start + 240)});
                line.exec();
            }
        }
        platform::Statement record = db->prepare(
            QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, bhsx, sj, jhmc, sblb) "
                           "VALUES ('0000DEADBEEF', ?, ?, ?, ?, '', ?, ?, ?)"));
        quint32 seed = 12345;
        for (int i = 0; i < Records; ++i) {
            seed = seed * 1664525u + 1013904223u;
            record.reset();
            record.bindAll({QStringLiteral("경비%1").arg(i % 50), Place((seed >> 8) % Places),
                            bench::RecordTime(seed, Days),
                            QStringLiteral("%1").arg(i % 8 + 1, 4, 10, QLatin1Char('0')),
                            QStringLiteral("사건%1").arg(i % 5), PlanName((seed >> 20) % Plans), program::Series::Thorn});
            record.exec();
        }
    }
    tx.commit();
}

double Assess(const std::shared_ptr<platform::Database>& db, PlanAssessment::Kind kind, const char* what)
{
    QElapsedTimer t;
    t.start();
    const AssessmentRun run =
        RunPlanAssessment(db, {kind, AllPlans, QDate(2024, 5, 1), QDate(2024, 5, Days), 30, program::Series::Thorn});
    const double ms = t.nsecsElapsed() / 1e6;
    const qlonglong results = db->scalar(QStringLiteral("SELECT count(*) FROM gtjhkh")).toLongLong();
    const qlonglong onTime =
        db->scalar(QStringLiteral("SELECT count(*) FROM gtjhkh WHERE khzt = ?"), {OnTime}).toLongLong();
    std::printf("%s assessment: %lld result rows (%lld on time) in %.0f ms, end %d\n", what, results, onTime, ms,
                int(run.end));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("guardtour"));
    TestEnvironment env;
    const auto db = env.open();
    bench::TimedFill([&db] { Fill(db); }, Records);

    const double scanMs = bench::ScanRecords(
        db, program::Series::Thorn,
        {QStringLiteral("id"), QStringLiteral("dd"), QStringLiteral("xjsj"), QStringLiteral("jhmc")});

    const double orderedMs = Assess(db, PlanAssessment::Kind::Ordered, "ordered");
    const double unorderedMs = Assess(db, PlanAssessment::Kind::Unordered, "unordered");
    std::printf("ordered / scan: %.2f, unordered / scan: %.2f (goal: at most 5.00)\n", orderedMs / scanMs,
                unorderedMs / scanMs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
