// The map's logic without windows: marker positions in twips, the "지도변경"
// rule, and the replay's position, timer and ends over a handed query.

#include "map/CheckpointMaps.h"
#include "map/MapPositions.h"
#include "map/MapReplay.h"
#include "records/RecordQuery.h"

#include "MapFixture.h"

#include <gtest/gtest.h>

using namespace maps;

TEST(MapPositions, MarkerCornersRoundHalvesToEven)
{
    struct Case {
        QPoint centre;
        QSize marker;
        QPoint corner;
    };
    const Case cases[] = {
        {{1000, 1000}, SetUpMarker, {782, 835}}, // 782.5 → 782
        {{1001, 1000}, SetUpMarker, {784, 835}}, // 783.5 → 784
        {{0, 0}, SetUpMarker, {-218, -165}},
        {{1000, 1001}, ReplayMarker, {828, 828}}, // 827.5 → 828, 828.5 → 828
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.centre.x()).arg(c.centre.y()).toStdString());
        EXPECT_EQ(MarkerCorner(c.centre, c.marker), c.corner);
    }
    // Pointer positions: whole values without decimals, halves to the even twip.
    EXPECT_EQ(CoordinateText(1230.0), QStringLiteral("1230"));
    EXPECT_EQ(CoordinateText(1213.5), QStringLiteral("1213.5"));
    EXPECT_EQ(CoordinateText(80.8 * 15), QStringLiteral("1212"));
    EXPECT_EQ(WholeTwips(1212.5), 1212);
    EXPECT_EQ(WholeTwips(1213.5), 1214);
    // A checkpoint never placed lies at 0, 0.
    EXPECT_EQ(StoredCoordinate(QVariant()), 0);
    EXPECT_EQ(StoredCoordinate(QStringLiteral(" 120 ")), 120);
}

TEST(CheckpointMaps, ANewMapGoesToTheCurrentCheckpointAndToEveryOneWaiting)
{
    MapFixture f;
    const QVariant waiting = f.Checkpoint("정문");
    const QVariant named = f.Checkpoint("후문", "/maps/old.jpg");
    const QVariant current = f.Checkpoint("창고", "/maps/other.jpg");
    const QVariant alsoWaiting = f.Checkpoint("주차장", "0");
    const QVariant otherSeries = f.Checkpoint("정문", "0", {}, {}, "Gorse시리즈");

    EXPECT_TRUE(CheckpointMaps(f.db, " 0 ").ChangeMap(current, " /maps/new.jpg "));
    EXPECT_EQ(f.MapOf(waiting), "/maps/new.jpg");
    EXPECT_EQ(f.MapOf(named), "/maps/old.jpg");
    EXPECT_EQ(f.MapOf(current), "/maps/new.jpg");
    EXPECT_EQ(f.MapOf(alsoWaiting), "/maps/new.jpg");
    EXPECT_EQ(f.MapOf(otherSeries), "0");

    // Without a current checkpoint only the waiting ones of the series change.
    f.Checkpoint("담장");
    EXPECT_TRUE(CheckpointMaps(f.db, "Gorse시리즈").ChangeMap({}, "/maps/gorse.bmp"));
    EXPECT_EQ(f.MapOf(otherSeries), "/maps/gorse.bmp");
    EXPECT_EQ(f.MapOf(named), "/maps/old.jpg");
}

TEST(CheckpointMaps, ARefusedChangeStoresNothing)
{
    MapFixture f;
    const QVariant current = f.Checkpoint("창고", "/maps/other.jpg");
    const QVariant waiting = f.Checkpoint("정문");
    // The second write is refused after the first has been made.
    f.db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF dwz ON gtnhdd WHEN OLD.dwz = '0' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(CheckpointMaps(f.db, "0").ChangeMap(current, "/maps/new.jpg"));
    EXPECT_EQ(f.MapOf(current), "/maps/other.jpg");
    EXPECT_EQ(f.MapOf(waiting), "0");
}

namespace {

// The five fields of a frame, and where its marker and map are.
QStringList Fields(const std::optional<ReplayFrame>& frame)
{
    if (!frame)
        return {};
    const ReplayRecord& r = frame->record;
    return {r.person, r.place, r.time, r.cardCode, r.readerAttribute};
}

QString Card(const std::optional<ReplayFrame>& frame)
{
    return frame ? frame->record.cardCode : QStringLiteral("-");
}

// Three records at the places 정문, 후문, 창고, stored in this order.
struct Replay : MapFixture {
    Replay()
    {
        Checkpoint("정문", "/maps/a.jpg", 1000, 2000);
        Checkpoint("후문", "/maps/a.jpg", 3000, 4000);
        Checkpoint("창고", "/maps/b.jpg", 500, 600);
        Record("c1", "정문", "2024-05-17 08:00:00");
        Record("c2", "후문", "2024-05-17 08:10:00");
        Record("c3", "창고", "2024-05-17 08:20:00");
    }
    MapReplay Of(const records::RecordSelection& selection)
    {
        return {db, records::GridQuery(selection), program::Program().CurrentSeries};
    }
    MapReplay Search() { return Of(records::SearchSelection({}, "0")); }
};

} // namespace

TEST(MapReplay, TheTimerShowsTheFirstRecordTwiceThenEachOnceAndStops)
{
    Replay f;
    MapReplay replay = f.Search();
    const std::optional<ReplayFrame> first = replay.Load();
    EXPECT_EQ(Fields(first), (QStringList {"김", "정문", "2024-05-17 08:00:00", "c1", "본관"}));
    EXPECT_EQ(first->marker, QPoint(1000, 2000));
    EXPECT_EQ(first->map, ReplayFrame::Map::Show);
    EXPECT_EQ(first->mapPath, "/maps/a.jpg");
    EXPECT_FALSE(replay.timerOn());

    // At one second a record: start shows c1, then the ticks c1, c2, c3, off.
    EXPECT_EQ(Card(replay.Start(1)), "c1");
    EXPECT_TRUE(replay.timerFires());
    EXPECT_EQ(replay.interval(), 1000);
    QStringList ticks;
    while (replay.timerOn())
        ticks << Card(replay.Tick());
    EXPECT_EQ(ticks, (QStringList {"c1", "c2", "c3", "-"}));
    EXPECT_EQ(replay.position(), 3);

    // Continuing after the end shows the last record once more, then stops.
    replay.Continue();
    EXPECT_EQ(Card(replay.Tick()), "c3");
    EXPECT_EQ(Card(replay.Tick()), "-");
    EXPECT_FALSE(replay.timerOn());

    // After a timer step the position is on the record after the one shown.
    replay.Start(10);
    EXPECT_EQ(replay.interval(), 10000);
    EXPECT_EQ(Card(replay.Tick()), "c1");
    EXPECT_EQ(Card(replay.Next().frame), "c3");
    EXPECT_EQ(Card(replay.Previous().frame), "c2");
}

TEST(MapReplay, StepKeysStopAtTheEndsWithTheirNotices)
{
    Replay f;
    MapReplay replay = f.Search();
    replay.Load();
    const ReplayStep beginning = replay.Previous();
    EXPECT_FALSE(beginning.frame);
    EXPECT_EQ(beginning.notice, "시작입니다");
    EXPECT_EQ(replay.position(), 0);
    EXPECT_EQ(Card(replay.Next().frame), "c2");
    EXPECT_EQ(Card(replay.Next().frame), "c3");
    const ReplayStep last = replay.Next();
    EXPECT_FALSE(last.frame);
    EXPECT_EQ(last.notice, "마지막입니다");
    EXPECT_EQ(replay.position(), 2);
    EXPECT_EQ(Card(replay.Previous().frame), "c2");

    // After the timer ran out, "앞으로" shows the last record.
    replay.Continue();
    while (replay.timerOn())
        replay.Tick();
    EXPECT_EQ(Card(replay.Previous().frame), "c3");
}

TEST(MapReplay, TheTimerRunsOnlyWhenSwitchedOnAboveZero)
{
    Replay f;
    MapReplay replay = f.Search();
    replay.Load();
    // Continue before any start: one record a second, from the first.
    replay.Continue();
    EXPECT_TRUE(replay.timerFires());
    EXPECT_EQ(replay.interval(), MapReplay::FirstInterval);
    EXPECT_EQ(Card(replay.Tick()), "c1");

    // At 0 seconds the timer is on but never fires; the keys still step.
    EXPECT_EQ(Card(replay.Start(0)), "c1");
    EXPECT_TRUE(replay.timerOn());
    EXPECT_FALSE(replay.timerFires());
    EXPECT_EQ(Card(replay.Next().frame), "c2");
    replay.Stop();
    EXPECT_FALSE(replay.timerOn());
    EXPECT_EQ(replay.position(), 1);
}

TEST(MapReplay, RunsTheHandedQueryWithItsValuesInItsOrder)
{
    Replay f;
    f.Record("c4", "정문", "2024-05-18 09:00:00");
    // A search for one place: its value is bound, not part of the text.
    records::RecordFilters filters;
    filters.place = QStringLiteral("정문");
    MapReplay search = f.Of(records::SearchSelection(filters, "0"));
    EXPECT_EQ(Card(search.Load()), "c1");
    EXPECT_EQ(search.rowCount(), 2);
    EXPECT_EQ(Card(search.Next().frame), "c4");

    // The view after a download runs from the last record stored to the first.
    MapReplay download = f.Of(records::StoredSelection(4, "0"));
    EXPECT_EQ(Card(download.Load()), "c4");
    EXPECT_EQ(Card(download.Next().frame), "c3");
}

TEST(MapReplay, AQueryWithoutRowsShowsNothingAndStopsAtOnce)
{
    Replay f;
    const platform::SqlQuery queries[] = {
        {},
        {QStringLiteral("SELECT * FROM nowhere"), {}},
        records::GridQuery(records::SearchSelection({.place = QStringLiteral("없는 곳")}, "0")),
    };
    for (const platform::SqlQuery& query : queries) {
        SCOPED_TRACE(query.sql.toStdString());
        MapReplay replay(f.db, query, "0");
        EXPECT_FALSE(replay.Load());
        EXPECT_FALSE(replay.Start(1));
        EXPECT_TRUE(replay.timerOn());
        EXPECT_FALSE(replay.Tick());
        EXPECT_FALSE(replay.timerOn());
        replay.Continue();
        EXPECT_FALSE(replay.Tick());
        EXPECT_EQ(replay.Previous().notice, "시작입니다");
        EXPECT_EQ(replay.Next().notice, "마지막입니다");
    }
}

TEST(MapReplay, EachRecordShowsItsCheckpointsMapAndMarker)
{
    MapFixture f;
    f.Checkpoint("정문", "/maps/a.jpg", 1000, 2000);
    f.Checkpoint("정문", "/maps/second.jpg", 1, 1); // the same name again: the first is used
    f.Checkpoint("후문", "", 300, 400);             // no path at all
    f.Checkpoint("창고", "0", 500, 600);            // no map chosen yet
    f.Checkpoint("담장", "/maps/b.jpg");            // never placed
    f.Checkpoint("주차장", "/maps/c.jpg", 5, 5, "Gorse시리즈");
    struct Case {
        const char* place;
        std::optional<QPoint> marker;
        ReplayFrame::Map stepped; // shown by opening, start or a key
        ReplayFrame::Map ticked;  // shown by the timer
        const char* path;
    };
    using Map = ReplayFrame::Map;
    const Case cases[] = {
        {"정문", QPoint(1000, 2000), Map::Show, Map::Show, "/maps/a.jpg"},
        {"후문", QPoint(300, 400), Map::Keep, Map::Clear, ""},
        {"창고", QPoint(500, 600), Map::Show, Map::Show, "0"},
        {"담장", QPoint(0, 0), Map::Show, Map::Show, "/maps/b.jpg"},
        {"주차장", std::nullopt, Map::Clear, Map::Clear, ""}, // a checkpoint of another series
        {"순찰지점 미등록", std::nullopt, Map::Clear, Map::Clear, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        f.db->exec(QStringLiteral("DELETE FROM gtmain"));
        f.Record("c1", c.place, "2024-05-17 08:00:00");
        MapReplay replay(f.db, records::GridQuery(records::SearchSelection({}, "0")), "0");
        const std::optional<ReplayFrame> stepped = replay.Load();
        ASSERT_TRUE(stepped);
        EXPECT_EQ(stepped->marker, c.marker);
        EXPECT_EQ(stepped->map, c.stepped);
        EXPECT_EQ(stepped->mapPath, QString::fromUtf8(c.path));
        replay.Continue();
        const std::optional<ReplayFrame> ticked = replay.Tick();
        ASSERT_TRUE(ticked);
        EXPECT_EQ(ticked->map, c.ticked);
        EXPECT_EQ(ticked->marker, c.marker);
    }
}
