/*
 * Checks the time arithmetic behind the plan checks: when each stop of a route is due and its
 * tolerance window, how stored minutes, times of day and timestamps are read and written, and how
 * a daily start and end become a window. PlannedVisits takes a day, a start time, the stops as
 * number and travel minutes, and a tolerance. It returns one visit per stop with its planned time
 * and window, which CheckTimeText renders for comparison. The remaining helpers are checked one
 * value at a time.
 */
#include "checks/PlannedTime.h"

#include <gtest/gtest.h>

#include <array>

using namespace checks;

namespace {

// One route on one day: its stops as number and travel minutes, and a tolerance in minutes that
// widens each planned time on both sides.
struct Case {
    const char* what;
    QDate day;
    QTime start;
    std::vector<StopTiming> stops;
    int tolerance;
    // planned, window start, window end of each stop
    std::vector<std::array<const char*, 3>> expected;
};

} // namespace

TEST(PlannedTime, StopsAreDueByTheRunningSumOfTravelMinutes)
{
    // In the worked example each stop is due after the minutes of the stops before it: 07:30, then
    // 07:30 + 10 = 07:40, then 07:40 + 15 = 07:55. The last stop's 8 minutes move nothing, and a
    // tolerance of 30 gives windows such as 07:00 to 08:00.
    const Case cases[] = {
        {"the worked example",
         {2024, 5, 17},
         {7, 30},
         {{1, 10}, {2, 15}, {3, 8}},
         30,
         {{"2024-05-17 07:30:00", "2024-05-17 07:00:00", "2024-05-17 08:00:00"},
          {"2024-05-17 07:40:00", "2024-05-17 07:10:00", "2024-05-17 08:10:00"},
          {"2024-05-17 07:55:00", "2024-05-17 07:25:00", "2024-05-17 08:25:00"}}},
        {"over midnight",
         {2024, 5, 17},
         {23, 50},
         {{1, 20}, {2, 8}},
         0,
         {{"2024-05-17 23:50:00", "2024-05-17 23:50:00", "2024-05-17 23:50:00"},
          {"2024-05-18 00:10:00", "2024-05-18 00:10:00", "2024-05-18 00:10:00"}}},
        {"over a month end into a leap day",
         {2024, 2, 28},
         {23, 30},
         {{1, 45}, {2, {}}},
         5,
         {{"2024-02-28 23:30:00", "2024-02-28 23:25:00", "2024-02-28 23:35:00"},
          {"2024-02-29 00:15:00", "2024-02-29 00:10:00", "2024-02-29 00:20:00"}}},
        {"over a year end; a window that starts the day before",
         {2023, 12, 31},
         {0, 10},
         {{1, 1430}, {2, 30}, {3, 0}},
         30,
         {{"2023-12-31 00:10:00", "2023-12-30 23:40:00", "2023-12-31 00:40:00"},
          {"2024-01-01 00:00:00", "2023-12-31 23:30:00", "2024-01-01 00:30:00"},
          {"2024-01-01 00:30:00", "2024-01-01 00:00:00", "2024-01-01 01:00:00"}}},
        {"halves go to the even neighbour",
         {2024, 5, 17},
         {8, 0},
         {{1, 7.5}, {2, 7.5}, {3, 7.5}, {4, 2.5}, {5, 0}},
         0,
         {{"2024-05-17 08:00:00", "", ""},
          {"2024-05-17 08:08:00", "", ""},
          {"2024-05-17 08:16:00", "", ""},
          {"2024-05-17 08:24:00", "", ""},
          {"2024-05-17 08:26:00", "", ""}}},
        {"the sum is rounded, not each term",
         {2024, 5, 17},
         {8, 0},
         {{1, 1}, {2, 2.5}, {3, 0}},
         0,
         {{"2024-05-17 08:00:00", "", ""}, {"2024-05-17 08:01:00", "", ""}, {"2024-05-17 08:04:00", "", ""}}},
        {"a route whose stop numbered 1 was deleted starts at its first stop",
         {2024, 5, 17},
         {8, 0},
         {{2, 10}, {3, 10}, {4, 10}},
         0,
         {{"2024-05-17 08:00:00", "", ""}, {"2024-05-17 08:10:00", "", ""}, {"2024-05-17 08:20:00", "", ""}}},
        {"two stops numbered 1 are both due at the start",
         {2024, 5, 17},
         {8, 0},
         {{1, 10}, {1, 20}, {2, 5}},
         2,
         {{"2024-05-17 08:00:00", "2024-05-17 07:58:00", "2024-05-17 08:02:00"},
          {"2024-05-17 08:00:00", "2024-05-17 07:58:00", "2024-05-17 08:02:00"},
          {"2024-05-17 08:20:00", "2024-05-17 08:18:00", "2024-05-17 08:22:00"}}},
        {"minutes that are not a number add nothing",
         {2024, 5, 17},
         {8, 0},
         {{1, {}}, {2, 5}, {3, 0}},
         0,
         {{"2024-05-17 08:00:00", "", ""}, {"2024-05-17 08:00:00", "", ""}, {"2024-05-17 08:05:00", "", ""}}},
    };
    // The running total is rounded at each stop, half to even: 7.5 gives 8, 8 + 7.5 = 15.5 gives
    // 16, 16 + 7.5 = 23.5 gives 24, and 24 + 2.5 = 26.5 gives 26. In the next case, rounding each
    // term alone would give 1 + 2 = 3 rather than 1 + 2.5 = 3.5, which gives 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two stops numbered 1 are both due at the start, and the stop after them comes 20 minutes
        // later, by the second one's minutes; minutes that are no number add 0.
        const std::vector<PlannedVisit> visits = PlannedVisits(c.day, c.start, c.stops, c.tolerance);
        ASSERT_EQ(visits.size(), c.expected.size());
        for (std::size_t k = 0; k < visits.size(); ++k) {
            EXPECT_EQ(CheckTimeText(visits[k].planned), QString::fromLatin1(c.expected[k][0])) << "stop " << k;
            // An empty window text skips the window checks for that stop.
            if (*c.expected[k][1]) {
                EXPECT_EQ(CheckTimeText(visits[k].windowStart), QString::fromLatin1(c.expected[k][1])) << "stop " << k;
                EXPECT_EQ(CheckTimeText(visits[k].windowEnd), QString::fromLatin1(c.expected[k][2])) << "stop " << k;
            }
        }
    }
}

TEST(PlannedTime, StoredValuesAreReadAsTheChecksNeedThem)
{
    // Halves go to the even integer, also below zero, so -2.5 gives -2; other fractions round to
    // the nearest integer.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);

    // Minutes may be stored as a number or as text with spaces around it; null, empty or
    // non-numeric values give no value.
    EXPECT_EQ(TravelMinutes(QVariant(8)), 8.0);
    EXPECT_EQ(TravelMinutes(QVariant(QStringLiteral(" 7.5 "))), 7.5);
    for (const QVariant& none : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("abc"))})
        EXPECT_FALSE(TravelMinutes(none).has_value());

    // Hours and minutes need no padding, but 24:00:00, non-digit text and a trailing suffix are
    // refused.
    EXPECT_EQ(ReadTimeOfDay(QStringLiteral("07:30:00")), QTime(7, 30));
    EXPECT_EQ(ReadTimeOfDay(QStringLiteral("7:5")), QTime(7, 5));
    for (const char* bad : {"", "24:00:00", "7시 30분", "07:30:00 pm"})
        EXPECT_FALSE(ReadTimeOfDay(QString::fromUtf8(bad)).has_value()) << bad;

    // CheckTimeText writes yyyy-MM-dd HH:mm:ss, pads years below 1000 to four digits, and gives an
    // empty text for an invalid QDateTime.
    EXPECT_EQ(ReadCheckSeconds(u"2024-05-17 07:30:00"), CheckSeconds(CheckDateTime({2024, 5, 17}, {7, 30})));
    for (const auto& [time, text] : std::vector<std::pair<QDateTime, QString>>{
             {CheckDateTime({2024, 1, 2}, {3, 4, 5}), "2024-01-02 03:04:05"},
             {CheckDateTime({1000, 1, 1}, {0, 0}), "1000-01-01 00:00:00"},
             {CheckDateTime({9999, 12, 31}, {23, 59, 59}), "9999-12-31 23:59:59"},
             {CheckDateTime({999, 12, 31}, {23, 59, 59}), "0999-12-31 23:59:59"},
             {QDateTime(), ""}})
        EXPECT_EQ(CheckTimeText(time), text);
    // Reading needs every field zero-padded and a real date and time, so Feb 30, an unpadded month
    // and hour 24 are all refused.
    for (const char16_t* bad : {u"", u"2024-02-30 07:30:00", u"2024-5-17 07:30:00", u"2024-05-17 24:00:00"})
        EXPECT_FALSE(ReadCheckSeconds(bad).has_value());
}

TEST(PlannedTime, ADailyWindowEndsOnTheNextDayUnlessItsEndIsLater)
{
    // An end later than the start stays on the same day; an equal or earlier end moves to the next
    // day, so 08:00 to 08:00 spans a full day and 08:00:01 to 08:00:00 one second less.
    const std::array<const char*, 4> cases[] = {
        {"08:00:00", "17:00:00", "2024-03-05 08:00:00", "2024-03-05 17:00:00"},
        {"22:00:00", "06:00:00", "2024-03-05 22:00:00", "2024-03-06 06:00:00"},
        {"08:00:00", "08:00:00", "2024-03-05 08:00:00", "2024-03-06 08:00:00"},
        {"08:00:01", "08:00:00", "2024-03-05 08:00:01", "2024-03-06 08:00:00"},
        {"00:00:00", "23:59:59", "2024-03-05 00:00:00", "2024-03-05 23:59:59"},
    };
    for (const auto& [start, end, from, to] : cases) {
        const DayWindow window = DailyWindow({2024, 3, 5}, *ReadTimeOfDay(start), *ReadTimeOfDay(end));
        EXPECT_EQ(CheckTimeText(window.start), QString::fromLatin1(from)) << start << "-" << end;
        EXPECT_EQ(CheckTimeText(window.end), QString::fromLatin1(to)) << start << "-" << end;
    }
}
