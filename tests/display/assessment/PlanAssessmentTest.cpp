/*
 * Drives RunPlanAssessment over a database that AssessmentFixture fills with routes, plans, lines
 * and records, then checks the end state of each run and the result rows read back through
 * f.Results(). The ordered kind gives each stop of a line its own due time and accepts records
 * within the tolerance on either side of it. The unordered kind gives each stop the line's
 * start-to-end window for the day. A run halts at the first plan without lines or route without
 * stops, keeping the rows it already wrote. Rows left from an earlier run are gone after a new
 * one.
 */
#include "AssessmentFixture.h"

#include "display/assessment/PlanAssessment.h"

#include <gtest/gtest.h>

using namespace displayassessment;

namespace {

// Every test assesses the Thorn series; tolerance defaults to 30 minutes and the choice to
// AllPlans unless a test passes its own.
AssessmentRun Assess(AssessmentFixture& f, PlanAssessment::Kind kind, QDate first, QDate last, int tolerance = 30,
                     const QString& choice = AllPlans)
{
    return RunPlanAssessment(f.db, {kind, choice, first, last, tolerance, program::Series::Thorn});
}

constexpr auto Ordered = PlanAssessment::Kind::Ordered;
constexpr auto Unordered = PlanAssessment::Kind::Unordered;

} // namespace

TEST(PlanAssessment, OrderedVisitsAreJudgedByTheirOwnWindowsOverSeveralDaysAndMidnight)
{
    AssessmentFixture f;
    // The number after a stop is the gap to the next stop: 정문 is due at the line's start and 창고 20
    // minutes later, so a start of 23:50 puts 창고 at 00:10 on the following day.
    f.Route("A", {{"정문", 20}, {"창고", 0}});
    f.Plan("01", "P1");
    f.Line("01", "A", "23:50:00"); // the second stop falls on the next day
    f.Line("01", "A", "08:00:00"); // a second line on the same route
    // Line 1, day 1: both on time, one exactly on the bound, one after midnight.
    f.Record("정문", "2024-05-01 23:55:00", "P1", " 김철수 ", " 0001 ", " 정상 ");
    // 00:12 is two minutes after 창고's due time of 00:10, inside the 5-minute tolerance; the 23:55
    // record above is exactly 5 minutes after 23:50 and still counts.
    f.Record("창고", "2024-05-02 00:12:00", "P1", "이영희", "0002", "파손");
    // Line 2, day 1: records of another plan, of no plan, of another series, a second too late.
    f.Record("정문", "2024-05-01 08:00:00", "P2");
    f.Record("정문", "2024-05-01 08:01:00", "계획 없슴");
    f.Record("창고", "2024-05-01 08:20:00", "P1", "김철수", "0001", "정상", program::Series::Gorse);
    // 08:25:01 is one second past 08:20 plus 5 minutes, so 창고 stays unmatched on day 1.
    f.Record("창고", "2024-05-01 08:25:01", "P1");
    // Line 2, day 2: the earliest of two records in the window, on the lower bound.
    f.Record("정문", "2024-05-02 08:03:00", "P1", "박민수");
    // 07:55 is exactly 08:00 minus 5 minutes; being earlier than 08:03, it is the record chosen,
    // so the row carries this record's person.
    f.Record("정문", "2024-05-02 07:55:00", "P1", "최지훈");
    f.Record("창고", "2024-05-02 08:20:00", "P1");

    const AssessmentRun run = Assess(f, Ordered, {2024, 5, 1}, {2024, 5, 2}, 5);
    EXPECT_EQ(run.end, AssessmentEnd::Completed);
    // Rows come line by line, each line over every day in turn and its stops in route order. A
    // matched row holds the record's trimmed number, person and status. An unmatched row holds
    // dashes and the other status text, with the due time still filled in.
    EXPECT_EQ(f.Results(),
              (QStringList{"0001|P1|A|정문|김철수|2024-05-01 23:50:00|2024-05-01 23:55:00|硫珂|정상",
                           "0002|P1|A|창고|이영희|2024-05-02 00:10:00|2024-05-02 00:12:00|硫珂|파손",
                           "-|P1|A|정문|-|2024-05-02 23:50:00|-|灌돕|-",
                           "-|P1|A|창고|-|2024-05-03 00:10:00|-|灌돕|-",
                           "-|P1|A|정문|-|2024-05-01 08:00:00|-|灌돕|-",
                           "-|P1|A|창고|-|2024-05-01 08:20:00|-|灌돕|-",
                           "0001|P1|A|정문|최지훈|2024-05-02 08:00:00|2024-05-02 07:55:00|硫珂|정상",
                           "0001|P1|A|창고|김철수|2024-05-02 08:20:00|2024-05-02 08:20:00|硫珂|정상"}));
}

TEST(PlanAssessment, UnorderedVisitsShareTheLinesDailyWindowAndRecordsAreNeverUsedUp)
{
    AssessmentFixture f;
    // The single 북문 record below serves both stops, so a record is not consumed by a match.
    f.Route("B", {{"북문", 5}, {"북문", 5}}); // the same place twice
    f.Route("C", {{"옥상", 0}});
    f.Plan("01", "P1");
    f.Line("01", "B", "22:00:00", "06:00:00"); // over midnight
    // Equal start and end give a window of exactly 24 hours.
    f.Line("01", "C", "08:00:00", "08:00:00"); // 24 hours
    f.Record("북문", "2024-03-06 06:00:00", "P1"); // the end of the first night's window
    f.Record("옥상", "2024-03-06 08:00:00", "P1", "이영희"); // the end of one window, the start of the next

    const QString night1 = "2024-03-05 22:00:00逞2024-03-06 06:00:00";
    const QString night2 = "2024-03-06 22:00:00逞2024-03-07 06:00:00";
    const QString day1 = "2024-03-05 08:00:00逞2024-03-06 08:00:00";
    const QString day2 = "2024-03-06 08:00:00逞2024-03-07 08:00:00";
    // Both window ends count: 06:00 closes night1 and matches both 북문 stops, and 08:00 on the 6th
    // both closes day1 and opens day2, so it matches in each; night2 has no record.
    const QStringList expected = {"0001|P1|B|북문|김철수|" + night1 + "|2024-03-06 06:00:00|硫珂|정상",
                                  "0001|P1|B|북문|김철수|" + night1 + "|2024-03-06 06:00:00|硫珂|정상",
                                  "-|P1|B|북문|-|" + night2 + "|-|灌돕|-",
                                  "-|P1|B|북문|-|" + night2 + "|-|灌돕|-",
                                  "0001|P1|C|옥상|이영희|" + day1 + "|2024-03-06 08:00:00|硫珂|정상",
                                  "0001|P1|C|옥상|이영희|" + day2 + "|2024-03-06 08:00:00|硫珂|정상"};
    // The tolerance plays no part.
    for (int tolerance : {0, 59}) {
        // The second pass leaves the same rows rather than adding to them, so each run replaces
        // what the one before wrote.
        EXPECT_EQ(Assess(f, Unordered, {2024, 3, 5}, {2024, 3, 6}, tolerance).end, AssessmentEnd::Completed);
        EXPECT_EQ(f.Results(), expected) << tolerance;
    }
}

TEST(PlanAssessment, RunsEndAtTheFirstPlanWithoutLinesOrRouteWithoutStopsKeepingTheRowsBefore)
{
    AssessmentFixture f;
    // A leftover row; the empty results after the next call show that even a NoPlans run removes
    // it.
    f.db->exec("INSERT INTO gtjhkh (jhmc, khzt) VALUES ('old', '灌돕')");
    const QDate day(2024, 5, 1);
    // No plan: all plans end at once; an empty choice names a plan without lines.
    EXPECT_EQ(Assess(f, Ordered, day, day).end, AssessmentEnd::NoPlans);
    EXPECT_TRUE(f.Results().isEmpty());
    EXPECT_EQ(Assess(f, Unordered, day, day, 30, "").end, AssessmentEnd::PlanWithoutLines);

    f.Route("A", {{"정문", 10}});
    // Route D has stops only in the Gorse series, so a Thorn run finds it empty.
    f.Route("D", {{"후문", 10}}, program::Series::Gorse); // stops of another series only
    f.Plan("01", "P1");
    f.Line("01", "A", "08:00:00", "09:00:00");
    // P2 has no lines yet, so the run stops there and never reaches P3.
    f.Plan("02", "P2");
    f.Plan("03", "P3");
    f.Line("03", "A", "10:00:00", "11:00:00");
    for (auto kind : {Ordered, Unordered}) {
        EXPECT_EQ(Assess(f, kind, day, day).end, AssessmentEnd::PlanWithoutLines);
        // Only P1's single row remains: one day, one line, one stop, written before P2 ended the
        // run.
        EXPECT_EQ(f.Results("jhmc, jhsj").size(), 1);
        EXPECT_EQ(Assess(f, kind, day, day, 30, "없는계획").end, AssessmentEnd::PlanWithoutLines);
        EXPECT_TRUE(f.Results().isEmpty());
    }

    // P2's line on A is assessed and kept before its line on D, which has no Thorn stops, ends the
    // run.
    f.Line("02", "A", "09:00:00", "10:00:00");
    f.Line("02", "D", "09:00:00", "10:00:00");
    EXPECT_EQ(Assess(f, Ordered, day, day).end, AssessmentEnd::RouteWithoutStops);
    EXPECT_EQ(f.Results("jhmc, jhsj"), (QStringList{"P1|2024-05-01 08:00:00", "P2|2024-05-01 09:00:00"}));

    // A first day after the last gives no row, but the routes are still read.
    EXPECT_EQ(Assess(f, Unordered, {2024, 5, 2}, day).end, AssessmentEnd::RouteWithoutStops);
    f.db->exec("DELETE FROM gtjhxl WHERE xlmc = 'D'");
    EXPECT_EQ(Assess(f, Unordered, {2024, 5, 2}, day).end, AssessmentEnd::Completed);
    EXPECT_TRUE(f.Results().isEmpty());
}

TEST(PlanAssessment, AChosenNameAssessesTheLinesOfEveryPlanOfThatNameAndSkipsUnreadableTimes)
{
    AssessmentFixture f;
    f.Route("A", {{"정문", 10}});
    f.Plan("01", "야간");
    f.Line("01", "A", "22:00:00", "23:00:00");
    f.Plan("02", "주간");
    f.Line("02", "A", "08:00:00", "09:00:00");
    f.Plan("03", "야간");
    f.Line("03", "A", "23:30:00", "23:45:00");
    // This time cannot be read, so the line is skipped and counted in skippedLines instead of
    // ending the run.
    f.Line("03", "A", "밤", "23:45:00");
    f.Record("정문", "2024-05-01 23:30:00", "야간");

    // Once trimmed, the name matches plans 01 and 03 but not 02; with tolerance 0, the 23:30
    // record matches only because it falls exactly on the due time.
    const AssessmentRun run = Assess(f, Ordered, {2024, 5, 1}, {2024, 5, 1}, 0, " 야간 ");
    EXPECT_EQ(run.end, AssessmentEnd::Completed);
    EXPECT_EQ(run.skippedLines, 1);
    EXPECT_EQ(f.Results("jhmc, jhsj, khzt"),
              (QStringList{"야간|2024-05-01 22:00:00|灌돕", "야간|2024-05-01 23:30:00|硫珂"}));
}

TEST(PlanAssessment, ARunThatCannotBeStoredLeavesNoRows)
{
    AssessmentFixture f;
    f.Route("A", {{"정문", 10}});
    f.Plan("01", "P1");
    f.Line("01", "A", "08:00:00");
    f.db->exec("INSERT INTO gtjhkh (jhmc, khzt) VALUES ('old', '灌돕')");
    // The trigger aborts every insert of a P1 row, so storing the run fails.
    f.db->exec("CREATE TRIGGER refuse BEFORE INSERT ON gtjhkh WHEN NEW.jhmc = 'P1' BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_EQ(Assess(f, Ordered, {2024, 5, 1}, {2024, 5, 1}).end, AssessmentEnd::Failed);
    // After the failure, neither new rows nor the leftover inserted above remain.
    EXPECT_TRUE(f.Results().isEmpty());
}
