#include "checks/MultiDayCheck.h"
#include "checks/OrderedCheck.h"
#include "checks/UnorderedCheck.h"
#include "display/assessment/PlanAssessment.h"
#include "program/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/TableRows.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace checks;

namespace {

const QDate May1(2024, 5, 1);

// One of the runs that match plans against the records, as a test lays out
// its plans and reads its rows.
struct MatchingRun {
    const char* name;
    QString series;
    // A plan `number` named `plan` (where the run's plans carry names) on
    // `route`, due at 08:00 on May 1.
    std::function<void(platform::Database&, int number, const QString& plan, const QString& route)> addPlan;
    // Runs it; the assessment of one plan assesses the plan named `plan`.
    std::function<void(const std::shared_ptr<platform::Database>&, const QString& plan)> run;
    QString results; // its rows as "[plan|]route|place|state", in the order written
    QString visited, missed;
    bool everyPlan = true;
};

std::vector<MatchingRun> MatchingRuns()
{
    using namespace displayassessment;
    const auto assess = [](bool everyPlan) {
        return [everyPlan](const std::shared_ptr<platform::Database>& db, const QString& plan) {
            RunPlanAssessment(db, {PlanAssessment::Kind::Ordered, everyPlan ? AllPlans : plan, May1, May1, 30,
                                   program::Series::Thorn});
        };
    };
    const auto displayPlan = [](platform::Database& db, int number, const QString& plan, const QString& route) {
        const QString bh = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
        db.exec("INSERT INTO gtjhsz (bh, jhmc, tssj) VALUES (?, ?, '10')", {bh, plan});
        db.exec("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES (?, ?, '08:00:00', '09:00:00')", {bh, route});
    };
    const QString assessed = QStringLiteral("SELECT jhmc, xlmc, dd, khzt FROM gtjhkh ORDER BY id");
    return {
        {"ordered check", "0",
         [](platform::Database& db, int, const QString&, const QString& route) {
             db.exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('08:00:00', ?)", {route});
         },
         [](const auto& db, const QString&) { RunOrderedCheck(db, "0", May1, May1, 30); },
         "SELECT xlmc, dd, khzt FROM gtyxjhss ORDER BY id", "정시순찰", "미순찰"},
        {"unordered check", "0",
         [](platform::Database& db, int, const QString&, const QString& route) {
             db.exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('08:00:00', '09:00:00', ?)", {route});
         },
         [](const auto& db, const QString&) { RunUnorderedCheck(db, "0", May1, May1); },
         "SELECT xlmc, dd, khzt FROM gtwxjhss ORDER BY id", "정시순찰", "미순찰"},
        {"multi-day check", "0",
         [](platform::Database& db, int, const QString&, const QString& route) {
             db.exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES (?, '2024-5-1', '2024-5-1')", {route});
         },
         [](const auto& db, const QString&) { RunMultiDayCheck(db, "0"); },
         "SELECT xlmc, dd, khzt FROM gtdtjhss ORDER BY id", "실시간 점검", "미순찰"},
        {"assessment of every plan", program::Series::Thorn, displayPlan, assess(true), assessed, OnTime, Missed},
        {"assessment of one plan", program::Series::Thorn, displayPlan, assess(false), assessed, OnTime, Missed,
         false},
    };
}

} // namespace

// A name may begin with an invisible U+FEFF (pasted from a text file). It is
// part of the name as stored: a place, route or plan name with it is found as
// a plain name is, is written into the results as it stands, and a route or
// plan whose name differs only by it is another one.
TEST(NamesAsStored, AMarkBeforeANameIsPartOfItInEveryCheckAndTheAssessment)
{
    for (const MatchingRun& kind : MatchingRuns()) {
        for (const QString& mark : {QString(), QStringLiteral("\uFEFF")}) {
            SCOPED_TRACE(std::string(kind.name) + (mark.isEmpty() ? ", plain names" : ", marked names"));
            TestEnvironment env;
            const auto db = env.open();
            const bool byPlan = kind.results.contains(QLatin1String("jhmc"));
            const QString route = mark + "노선", place = mark + "정문", plan = mark + "계획";
            db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, 10, 1, ?)",
                     {route, place, kind.series});
            kind.addPlan(*db, 1, plan, route);
            // The same names without the mark: a route with a stop of its own, and its plan.
            if (!mark.isEmpty()) {
                db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES ('노선', '후문', 10, 1, ?)",
                         {kind.series});
                kind.addPlan(*db, 2, QStringLiteral("계획"), QStringLiteral("노선"));
            }
            db->exec("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, sj, jhmc, sblb) "
                     "VALUES ('0000000A', '김철수', ?, '2024-05-01 08:05:00', '0001', '정상', ?, ?)",
                     {place, plan, kind.series});

            kind.run(db, plan);
            QStringList expected = {(byPlan ? plan + "|" : QString()) + route + "|" + place + "|" + kind.visited};
            if (!mark.isEmpty() && kind.everyPlan)
                expected << (byPlan ? "계획|" : "") + QStringLiteral("노선|후문|") + kind.missed;
            EXPECT_EQ(TableRows(*db, kind.results), expected);
        }
    }
}

// Rows stored before names were read with their mark lack it (a route's stops
// picked from the checkpoint list, or records), while the checkpoint's own
// name and what is stored since carry it: the place and the plan are found
// whichever side carries the mark.
TEST(NamesAsStored, APlaceOrPlanIsFoundWhetherTheRecordOrThePlanCarriesTheMark)
{
    const QString mark = QStringLiteral("\uFEFF");
    for (const MatchingRun& kind : MatchingRuns()) {
        for (const bool recordMarked : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (recordMarked ? ", the record marked" : ", the plan marked"));
            TestEnvironment env;
            const auto db = env.open();
            const bool byPlan = kind.results.contains(QLatin1String("jhmc"));
            const QString planSide = recordMarked ? QString() : mark;
            const QString recordSide = recordMarked ? mark : QString();
            db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES ('노선', ?, 10, 1, ?)",
                     {planSide + "정문", kind.series});
            kind.addPlan(*db, 1, planSide + "계획", QStringLiteral("노선"));
            db->exec("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, sj, jhmc, sblb) "
                     "VALUES ('0000000A', '김철수', ?, '2024-05-01 08:05:00', '0001', '정상', ?, ?)",
                     {recordSide + "정문", recordSide + "계획", kind.series});

            kind.run(db, planSide + "계획");
            // Written as the plan names them.
            EXPECT_EQ(TableRows(*db, kind.results),
                      QStringList {(byPlan ? planSide + "계획|" : QString()) + "노선|" + planSide + "정문|" + kind.visited});
        }
    }
}
