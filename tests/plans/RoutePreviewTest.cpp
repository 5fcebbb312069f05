/*
 * Checks how plans::RoutePreview turns a route's stops into text. Lines gives two titled
 * renderings of the stops: an ordered one whose entries carry the minutes to the next stop in
 * arrows, and an unordered one whose entries are joined by slashes. OrderedEntries and
 * UnorderedEntries build those entries, and Wrap packs them into lines of about 39 characters,
 * keeping at most MaxLines lines. The Stops helper builds the rows these calls take, numbered from
 * 1 in list order.
 */
#include "plans/RoutePreview.h"

#include <gtest/gtest.h>

using plans::RoutePreview;
using plans::RouteStopRow;

namespace {

// minutes is a QVariant so that a case can pass text such as " 7.5 " and check how it is trimmed;
// the default of 8 gives every stop the same gap.
std::vector<RouteStopRow> Stops(const QStringList& places, const QVariant& minutes = 8)
{
    std::vector<RouteStopRow> stops;
    int order = 1;
    for (const QString& place : places)
        stops.push_back({place, minutes, order++});
    return stops;
}

// Text that follows the minutes inside each ordered arrow; the expected lines are built from it
// rather than spelling it out.
const QString Min = QStringLiteral("롸爐");

} // namespace

TEST(RoutePreview, ShowsTheOrderedThenTheUnorderedRendering)
{
    // The first line passes 39 characters once C's entry joins it (13 + 14 + 14 = 41), so it
    // closes there and D starts a line of its own; the four slash entries need only 25 characters
    // and fit on one line.
    EXPECT_EQ(RoutePreview::Lines("North", Stops({"A", "B", "C", "D"})),
              (QStringList{"", "순서별노선 미리보기North", "",
                           "[ A ] <-8" + Min + "-> [ B ] <-8" + Min + "-> [ C ] <-8" + Min + "->", "[ D ]",
                           "", "", "", "무 순서별 노선 미리보기North", "", "[ A ] /[ B ] /[ C ] /[ D ]"}));
}

TEST(RoutePreview, WrapsEachRenderingAfterThe39thCharacter)
{
    // An entry holding forty is at least 44 characters, so it can never share a line with the
    // limit still unmet.
    const QString forty(40, QLatin1Char('x'));
    // U+AC00 lies inside the 16-bit range, so this case shows that characters are counted, not the
    // bytes a multi-byte encoding would use.
    const QString hangul20(20, QChar(0xAC00));
    // 17 characters beyond the 16-bit range: 34 UTF-16 units, but 17 characters.
    QString wide;
    // The ordered line for wide is 35 characters, so it fits; counted in UTF-16 units it would be
    // 52 and would break.
    for (int i = 0; i < 17; ++i)
        wide += QString::fromUcs4(U"\U00020000");
    struct Case {
        const char* name;
        std::vector<RouteStopRow> stops;
        QStringList ordered;
        QStringList unordered;
    };
    const Case cases[] = {
        {"one stop: no arrow, minutes or slash", Stops({"P"}), {"[ P ]"}, {"[ P ]"}},
        {"blanks at the ends of a place are dropped", Stops({"  P  ", " Q"}, QVariant(" 7.5 ")),
         {"[ P ] <-7.5" + Min + "-> [ Q ]"}, {"[ P ] /[ Q ]"}},
        // The last stop's entry closes its line: the rendering ends in an empty line.
        {"a long last stop", Stops({"A", forty}), {"[ A ] <-8" + Min + "-> [ " + forty + " ]", ""},
         {"[ A ] /[ " + forty + " ]", ""}},
        // An entry is never split; a long one closes the line it joins.
        {"long names", Stops({forty, "B", forty}),
         {"[ " + forty + " ] <-8" + Min + "->", "[ B ] <-8" + Min + "-> [ " + forty + " ]", ""},
         {"[ " + forty + " ] /", "[ B ] /[ " + forty + " ]", ""}},
        {"Hangul counts one a character", Stops({hangul20, "B"}), {"[ " + hangul20 + " ] <-8" + Min + "-> [ B ]"},
         {"[ " + hangul20 + " ] /[ B ]"}},
        {"characters beyond 16 bits count one", Stops({wide, "B"}), {"[ " + wide + " ] <-8" + Min + "-> [ B ]"},
         {"[ " + wide + " ] /[ B ]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoutePreview::Wrap(RoutePreview::OrderedEntries(c.stops)), c.ordered);
        EXPECT_EQ(RoutePreview::Wrap(RoutePreview::UnorderedEntries(c.stops)), c.unordered);
    }
}

TEST(RoutePreview, EachRenderingKeepsAtMost101Lines)
{
    QStringList places;
    for (int i = 1; i <= 105; ++i)
        places << QStringLiteral("%1").arg(i, 40, 10, QLatin1Char('0'));
    const auto stops = Stops(places);
    for (const QStringList& lines : {RoutePreview::Wrap(RoutePreview::OrderedEntries(stops)),
                                     RoutePreview::Wrap(RoutePreview::UnorderedEntries(stops))}) {
        // The first 101 lines are kept: the last one begins with the 101st stop, places[100], and
        // anything after it is dropped.
        ASSERT_EQ(lines.size(), RoutePreview::MaxLines);
        EXPECT_TRUE(lines.first().startsWith("[ " + places[0] + " ]"));
        EXPECT_TRUE(lines.last().startsWith("[ " + places[100] + " ]"));
    }
}
