#include "CheckFixture.h"

#include "checks/CheckVisits.h"
#include "checks/PlannedTime.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

ExpectedVisit At(const QString& place, QTime from, QTime to)
{
    const QDate day(2024, 5, 1);
    return {QStringLiteral("A"), place, {}, CheckDateTime(day, from), CheckDateTime(day, to)};
}

} // namespace

TEST(TourRecordIndex, RecordsAreJudgedByTheirStoredValuesReadAsTrimmedTexts)
{
    CheckFixture f;
    // A time with a blank after it counts; of equal times the first stored.
    f.Record("정문", "2024-05-01 08:05:00 ", " 김철수 ");
    f.Record("정문", "2024-05-01 08:05:00", "박영희");
    // No person: an empty one.
    f.Record("창고", "2024-05-01 09:01:00", QString());
    f.db->exec("UPDATE gtmain SET ry = NULL WHERE dd = '창고'");
    // A place stored as bytes that are no UTF-8 is the text they decode to.
    f.db->exec("INSERT INTO gtmain (ry, dd, xjsj, sblb) VALUES ('이민수', CAST(X'FF' AS TEXT), '2024-05-01 10:00:00', '0')");
    // Times that are none: too short, a digit beyond ASCII, more after the seconds.
    for (const char* time : {"2024-05-01 11:05:0", "2024-05-01 11:0５:00", "2024-05-01 11:05:00 0"})
        f.Record("정문", QString::fromUtf8(time), "최고");

    const std::vector<ExpectedVisit> visits = {At("정문", {8, 0}, {8, 10}), At("창고", {9, 0}, {9, 10}),
                                               At(QStringLiteral("\uFFFD"), {10, 0}, {10, 10}),
                                               At("정문", {11, 0}, {11, 10})};
    const FoundRecords found = FindVisitRecords(f.db, QStringLiteral("0"), visits);
    ASSERT_EQ(found.size(), 4u);
    ASSERT_TRUE(found[0] && found[1] && found[2]);
    EXPECT_EQ(found[0]->ry, "김철수");
    EXPECT_EQ(found[0]->xjsj, "2024-05-01 08:05:00");
    EXPECT_EQ(found[1]->ry, "");
    EXPECT_EQ(found[1]->xjsj, "2024-05-01 09:01:00");
    EXPECT_EQ(found[2]->ry, "이민수");
    EXPECT_FALSE(found[3]);
}
