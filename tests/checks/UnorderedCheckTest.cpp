/*
 * Tests for the unordered patrol check. DailyWindow turns a plan's daily start and end times into
 * one day's window. RunUnorderedCheck looks for each stop of each planned route in each day's
 * window and writes one row per stop, plan and day into gtwxjhss. The fixture supplies the
 * database, the route stops and the patrol records.
 */
#include "CheckFixture.h"

#include "checks/PlannedTime.h"
#include "checks/UnorderedCheck.h"

#include <gtest/gtest.h>

using namespace checks;

TEST(UnorderedCheck, DailyWindowsRunWithinTheDayOverMidnightOrForAWholeDay)
{
    struct Case {
        QTime start, end;
        const char* from;
        const char* to;
    };
    // An end equal to the start gives a 24-hour window; an end before the start runs into the next
    // day, here past the end of the year.
    const Case cases[] = {
        {{8, 0}, {17, 0}, "2024-12-31 08:00:00", "2024-12-31 17:00:00"},
        {{22, 0}, {6, 0}, "2024-12-31 22:00:00", "2025-01-01 06:00:00"},
        {{8, 0}, {8, 0}, "2024-12-31 08:00:00", "2025-01-01 08:00:00"},
        {{0, 0}, {0, 0}, "2024-12-31 00:00:00", "2025-01-01 00:00:00"},
    };
    for (const Case& c : cases) {
        const auto [from, to] = DailyWindow(QDate(2024, 12, 31), c.start, c.end);
        EXPECT_EQ(CheckTimeText(from), QString::fromLatin1(c.from));
        EXPECT_EQ(CheckTimeText(to), QString::fromLatin1(c.to));
    }
}

TEST(UnorderedCheck, EveryStopOfEveryDayIsLookedForInThePlansWindow)
{
    CheckFixture f;
    f.Stops("야간", {{"정문", 8}, {"창고", 8}});
    f.Stops("주간", {{"창고", 8}});
    f.db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('22:00:00', '06:00:00', '야간'),"
               " ('08:00:00', '08:00:00', '주간')");
    // A record just before the end of day 1's night window, not counted again for day 2.
    f.Record("정문", "2024-05-02 05:59:00", " 경비1 ");
    // At the store exactly when the 24-hour windows of days 1 and 2 meet, inside both.
    f.Record("창고", "2024-05-02 08:00:00", "경비2");
    // A record of another series, one second after day 2's night window ends, is found for no row.
    f.Record("창고", "2024-05-03 06:00:01", "경비3", QStringLiteral("Gorse시리즈"));

    const CheckRun run = RunUnorderedCheck(f.db, QStringLiteral("0"), QDate(2024, 5, 1), QDate(2024, 5, 2));
    EXPECT_EQ(run.end, CheckEnd::Completed);
    // Unvisited stops show "-" for time and person; the found person is stored trimmed.
    EXPECT_EQ(f.Rows("gtwxjhss", "kssj, jssj, dd, xlmc, khzt, xjsj, ry"),
              (QStringList{"2024-05-01 22:00:00|2024-05-02 06:00:00|정문|야간|정시순찰|2024-05-02 05:59:00|경비1",
                           "2024-05-01 22:00:00|2024-05-02 06:00:00|창고|야간|미순찰|-|-",
                           "2024-05-02 22:00:00|2024-05-03 06:00:00|정문|야간|미순찰|-|-",
                           "2024-05-02 22:00:00|2024-05-03 06:00:00|창고|야간|미순찰|-|-",
                           "2024-05-01 08:00:00|2024-05-02 08:00:00|창고|주간|정시순찰|2024-05-02 08:00:00|경비2",
                           "2024-05-02 08:00:00|2024-05-03 08:00:00|창고|주간|정시순찰|2024-05-02 08:00:00|경비2"}));
}

TEST(UnorderedCheck, RunsEndEarlyOrSkipAsThePlansRequire)
{
    CheckFixture f;
    f.Stops("A", {{"갑", 8}, {"을", 8}});
    // Stops exist but gtwxjhsz has no plans yet.
    EXPECT_EQ(RunUnorderedCheck(f.db, "0", QDate(2024, 5, 1), QDate(2024, 5, 1)).end, CheckEnd::NoPlans);

    // The plan ending at '밤' has no valid end time and is skipped. The 08:00–09:00 plan writes 2
    // stops × 3 days = 6 rows. The run then stops at the route that has no stops, before the 10:00
    // plan.
    f.db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('08:00:00', '밤', 'A'), ('08:00:00', '09:00:00', 'A'),"
               " ('08:00:00', '09:00:00', '없는노선'), ('10:00:00', '11:00:00', 'A')");
    const CheckRun run = RunUnorderedCheck(f.db, "0", QDate(2024, 5, 1), QDate(2024, 5, 3));
    EXPECT_EQ(run.end, CheckEnd::RouteWithoutStops);
    EXPECT_EQ(run.skippedPlans, 1);
    EXPECT_EQ(f.Rows("gtwxjhss", "id").size(), 6);

    f.db->exec("DELETE FROM gtwxjhsz WHERE xlmc = '없는노선'");
    // With the start date after the end date the run completes, and the result table is left
    // empty.
    EXPECT_EQ(RunUnorderedCheck(f.db, "0", QDate(2024, 5, 3), QDate(2024, 5, 1)).end, CheckEnd::Completed);
    EXPECT_TRUE(f.Rows("gtwxjhss", "id").isEmpty());
}
