#include "CheckFixture.h"

#include "checks/OrderedCheck.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

QDate May(int day)
{
    return {2024, 5, day};
}

CheckRun RunOrdered(CheckFixture& f, QDate first, QDate last, int tolerance)
{
    return RunOrderedCheck(f.db, QStringLiteral("0"), first, last, tolerance);
}

const QString Columns = QStringLiteral("xlmc, jhsj, dd, khzt, ry, xjsj");

} // namespace

TEST(OrderedCheck, EachVisitOfEachDayIsJudgedByItsOwnWindow)
{
    CheckFixture f;
    f.Stops("정문순찰", {{"정문", 10}, {"창고", 5}});
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('08:00:00', '정문순찰')");
    // Day 1: on time at the gate, late at the store.
    f.Record("정문", "2024-05-01 08:03:00", " 김철수 ");
    f.Record("창고", "2024-05-01 08:20:00", "김철수");
    // Day 2: both exactly on a window's edge; two records in one window give the earliest.
    f.Record("정문", "2024-05-02 08:05:00", "박영희");
    f.Record("정문", "2024-05-02 07:55:00", "이민수");
    f.Record("창고", "2024-05-02 08:15:00", "이민수");
    // Day 3: a second outside, another series, and a record without a time.
    f.Record("창고", "2024-05-03 08:15:01", "이민수");
    f.Record("정문", "2024-05-03 08:00:00", "최고", QStringLiteral("Gorse시리즈"));
    f.Record("정문", QVariant(), "없음");

    const CheckRun run = RunOrdered(f, May(1), May(3), 5);
    EXPECT_EQ(run.end, CheckEnd::Completed);
    EXPECT_EQ(run.skippedPlans, 0);
    EXPECT_EQ(f.Rows("gtyxjhss", Columns),
              (QStringList{"정문순찰|2024-05-01 08:00:00|정문|정시순찰|김철수|2024-05-01 08:03:00",
                           "정문순찰|2024-05-01 08:10:00|창고|미순찰|무인원체크|-",
                           "정문순찰|2024-05-02 08:00:00|정문|정시순찰|이민수|2024-05-02 07:55:00",
                           "정문순찰|2024-05-02 08:10:00|창고|정시순찰|이민수|2024-05-02 08:15:00",
                           "정문순찰|2024-05-03 08:00:00|정문|미순찰|무인원체크|-",
                           "정문순찰|2024-05-03 08:10:00|창고|미순찰|무인원체크|-"}));
}

TEST(OrderedCheck, ARecordIsNeverUsedUpAndVisitsAfterMidnightUseTheNextDay)
{
    CheckFixture f;
    // The same place twice, 4 minutes apart, and a second plan on the route.
    f.Stops("야간", {{"주차장", 4}, {"주차장", 20}, {"옥상", 0}});
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('23:50:00', '야간'), ('23:50:00', '야간')");
    f.Record("주차장", "2024-05-01 23:52:00", "경비1");
    f.Record("옥상", "2024-05-02 00:14:00", "경비2");

    EXPECT_EQ(RunOrdered(f, May(1), May(1), 3).end, CheckEnd::Completed);
    const QStringList once = {"야간|2024-05-01 23:50:00|주차장|정시순찰|경비1|2024-05-01 23:52:00",
                              "야간|2024-05-01 23:54:00|주차장|정시순찰|경비1|2024-05-01 23:52:00",
                              "야간|2024-05-02 00:14:00|옥상|정시순찰|경비2|2024-05-02 00:14:00"};
    EXPECT_EQ(f.Rows("gtyxjhss", Columns), once + once);
}

TEST(OrderedCheck, RunsEndEarlyOrSkipAsThePlansRequire)
{
    CheckFixture f;
    f.Stops("A", {{"갑", 8}});
    f.Stops("C", {{"병", 8}}, QStringLiteral("Gorse시리즈"));
    const QStringList earlier = {"old|2024-01-01 00:00:00|x|미순찰|무인원체크|-"};
    f.db->exec("INSERT INTO gtyxjhss (xlmc, jhsj, dd, khzt, ry) VALUES ('old', '2024-01-01 00:00:00', 'x', '미순찰', '무인원체크')");
    EXPECT_EQ(f.Rows("gtyxjhss", Columns), earlier);

    // No plan: nothing, and the last run's rows are gone.
    EXPECT_EQ(RunOrdered(f, May(1), May(1), 30).end, CheckEnd::NoPlans);
    EXPECT_TRUE(f.Rows("gtyxjhss", Columns).isEmpty());

    // A time that is no time of day is skipped; the run stops at the route
    // without stops in the series and keeps the rows of the plans before it.
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('8시', 'A'), ('09:00:00', 'A'), ('09:00:00', 'C'),"
               " ('10:00:00', 'A')");
    CheckRun run = RunOrdered(f, May(1), May(2), 30);
    EXPECT_EQ(run.end, CheckEnd::RouteWithoutStops);
    EXPECT_EQ(run.skippedPlans, 1);
    EXPECT_EQ(f.Rows("gtyxjhss", "jhsj"), (QStringList{"2024-05-01 09:00:00", "2024-05-02 09:00:00"}));

    // A first day after the last: no row, a normal end.
    f.db->exec("DELETE FROM gtyxjhsz WHERE xlmc = 'C'");
    run = RunOrdered(f, May(2), May(1), 30);
    EXPECT_EQ(run.end, CheckEnd::Completed);
    EXPECT_TRUE(f.Rows("gtyxjhss", Columns).isEmpty());
}

TEST(OrderedCheck, ARunThatCannotBeStoredSaysSo)
{
    CheckFixture f;
    f.Stops("A", {{"갑", 8}});
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('09:00:00', 'A')");
    f.db->exec("CREATE TRIGGER refuse BEFORE INSERT ON gtyxjhss BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_EQ(RunOrdered(f, May(1), May(1), 30).end, CheckEnd::Failed);
    EXPECT_TRUE(f.Rows("gtyxjhss", Columns).isEmpty());
}
