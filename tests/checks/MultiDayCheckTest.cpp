/*
 * Tests the multi-day check: how stored day texts are read, how each plan's stops are matched
 * against records over its own days, and when a run ends early or skips a plan.
 */
#include "CheckFixture.h"

#include "checks/MultiDayCheck.h"

#include <gtest/gtest.h>

using namespace checks;

TEST(MultiDayCheck, StoredDaysAreReadWithOrWithoutLeadingZeros)
{
    EXPECT_EQ(MultiDayCheck::ReadDay(QStringLiteral("2024-3-5")), QDate(2024, 3, 5));
    EXPECT_EQ(MultiDayCheck::ReadDay(QStringLiteral(" 2024-03-05 ")), QDate(2024, 3, 5));
    EXPECT_EQ(MultiDayCheck::ReadDay(QStringLiteral("2024-2-29")), QDate(2024, 2, 29));
    // Empty text, 29 February of a non-leap year, 31 April and a non-date all give no day.
    for (const char* bad : {"", "2023-2-29", "2024-4-31", "5일"})
        EXPECT_FALSE(MultiDayCheck::ReadDay(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(MultiDayCheck, EachStopIsLookedForOverThePlansOwnDays)
{
    CheckFixture f;
    f.Stops("월말", {{"정문", 8}, {"창고", 8}, {"후문", 8}});
    f.db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES ('월말', '2024-2-28', '2024-2-29'),"
               " ('월말', '2024-3-1', '2024-3-1')");
    // The name is written trimmed, and of 정문's two visits in the span the earlier one is kept.
    f.Record("정문", "2024-02-28 00:00:00", " 경비1 "); // the first second of the span
    f.Record("정문", "2024-02-29 12:00:00", "경비2");
    f.Record("창고", "2024-02-29 23:59:59", "경비3"); // the last second
    f.Record("후문", "2024-03-01 00:00:00", "경비4"); // the day after: the second plan's only
    // A record of another series counts for no plan, so the second plan's 창고 stays unvisited.
    f.Record("창고", "2024-03-01 10:00:00", "경비5", QStringLiteral("Gorse시리즈"));

    const CheckRun run = RunMultiDayCheck(f.db, QStringLiteral("0"));
    EXPECT_EQ(run.end, CheckEnd::Completed);
    EXPECT_EQ(f.Rows("gtdtjhss", "xlmc, kssj, jssj, dd, khzt, sdsj, ry"),
              (QStringList{"월말|2024-02-28|2024-02-29|정문|실시간 점검|2024-02-28 00:00:00|경비1",
                           "월말|2024-02-28|2024-02-29|창고|실시간 점검|2024-02-29 23:59:59|경비3",
                           "월말|2024-02-28|2024-02-29|후문|미순찰|-|-",
                           "월말|2024-03-01|2024-03-01|정문|미순찰|-|-",
                           "월말|2024-03-01|2024-03-01|창고|미순찰|-|-",
                           "월말|2024-03-01|2024-03-01|후문|실시간 점검|2024-03-01 00:00:00|경비4"}));
}

TEST(MultiDayCheck, RunsEndEarlyOrSkipAsThePlansRequire)
{
    CheckFixture f;
    f.Stops("A", {{"갑", 8}});
    EXPECT_EQ(RunMultiDayCheck(f.db, "0").end, CheckEnd::NoPlans);
    // 2024-2-30 is no day, so that plan is skipped and the second A plan is written. B has no
    // stops, which ends the run before the last A plan.
    f.db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES ('A', '2024-2-30', '2024-3-2'), ('A', '2024-3-1', '2024-3-2'),"
               " ('B', '2024-3-1', '2024-3-2'), ('A', '2024-3-3', '2024-3-4')");
    const CheckRun run = RunMultiDayCheck(f.db, "0");
    EXPECT_EQ(run.end, CheckEnd::RouteWithoutStops);
    EXPECT_EQ(run.skippedPlans, 1);
    EXPECT_EQ(f.Rows("gtdtjhss", "kssj, jssj"), QStringList{"2024-03-01|2024-03-02"});
}
