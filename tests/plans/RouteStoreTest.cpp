#include "plans/RouteStore.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using plans::RouteStore;

namespace {

// Plan lines serve the display reader's series alone, so the other series is that one.
const QString Series = QStringLiteral("0");
const QString Other = QStringLiteral("Thorn시리즈");
const QString Quoted = QStringLiteral("O'Neil 50%");
const QString LookAlike = QStringLiteral("O'Neil 500");

QStringList Column(const std::shared_ptr<platform::Database>& db, const QString& sql, const QVariantList& params = {})
{
    QStringList values;
    for (const QVariantList& row : platform::ReadAll(db, {sql, params}).rows) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << cell.toString();
        values << cells.join(QLatin1Char('|'));
    }
    return values;
}

// What the route operations can touch, each table as sorted texts.
struct Tables {
    QStringList routes, stops, plans, planLines;
    bool operator==(const Tables&) const = default;
};

Tables Read(const std::shared_ptr<platform::Database>& db)
{
    Tables t;
    t.routes = Column(db, "SELECT xlmc, sblb FROM gtxlmc ORDER BY xlmc, sblb");
    t.stops = Column(db, "SELECT xlmc, dd, sblb FROM gtxlsz ORDER BY xlmc, sblb, dd");
    // The three plan tables always change together: one list of route names each.
    const QStringList ordered = Column(db, "SELECT xlmc FROM gtyxjhsz ORDER BY xlmc");
    EXPECT_EQ(Column(db, "SELECT xlmc FROM gtwxjhsz ORDER BY xlmc"), ordered);
    EXPECT_EQ(Column(db, "SELECT xlmc FROM gtdtjhsz ORDER BY xlmc"), ordered);
    t.plans = ordered;
    t.planLines = Column(db, "SELECT xlmc FROM gtjhxl ORDER BY xlmc");
    return t;
}

// Routes of the same name in two series, names that a pattern would confuse,
// a route with stops only in the other series and one with plans but no stops.
struct RouteFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    RouteStore store{db, QStringLiteral(" 0 ")};
    RouteStore other{db, Other};

    RouteFixture()
    {
        for (const auto& [name, series] : std::vector<std::pair<QString, QString>>{
                 {"A", Series}, {"A", Other}, {"B", Series}, {Quoted, Series}, {LookAlike, Series}, {"E", Other}})
            db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)", {name, series});
        const std::vector<std::tuple<QString, QString, QString>> stops = {
            {"A", "gate", Series}, {"A", "gate", Other}, {"B", "gate", Series}, {"B", "roof", Series},
            {Quoted, "gate", Series}, {LookAlike, "gate", Series}, {"E", "yard", Other}};
        for (const auto& [name, place, series] : stops)
            db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, 8, 1, ?)", {name, place, series});
        for (const QString& name : QStringList{"A", "B", "E", "F", Quoted, LookAlike}) {
            db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('07:00:00', ?)", {name});
            db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('07:00:00', '08:00:00', ?)", {name});
            db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES (?, '2024-3-5', '2024-3-9')", {name});
            db->exec("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES ('01', ?, '07:00:00', '08:00:00')", {name});
        }
    }

    QVariant StopId(const QString& route, const QString& place, const QString& series = Series)
    {
        return db->scalar("SELECT id FROM gtxlsz WHERE xlmc = ? AND dd = ? AND sblb = ?", {route, place, series});
    }
    QVariant RouteId(const QString& route, const QString& series = Series)
    {
        return db->scalar("SELECT id FROM gtxlmc WHERE xlmc = ? AND sblb = ?", {route, series});
    }
};

QStringList Without(QStringList list, const QStringList& gone)
{
    for (const QString& item : gone)
        EXPECT_TRUE(list.removeOne(item)) << item.toStdString();
    return list;
}

} // namespace

TEST(RouteStore, SavingStopsReplacesTheRoutesStopsOfTheSeriesInListOrder)
{
    RouteFixture f;
    f.db->exec("UPDATE gtxlsz SET dxydsj = 3, sx = 9 WHERE xlmc = 'B'");
    const Tables before = Read(f.db);

    f.store.SaveStops("B", {"yard", " gate ", "roof", "gate"});
    EXPECT_EQ(Column(f.db, "SELECT dd, dxydsj, sx FROM gtxlsz WHERE xlmc = 'B' ORDER BY sx"),
              (QStringList{"yard|8|1", "gate|8|2", "roof|8|3", "gate|8|4"}));
    // Stops of the same name elsewhere, other routes and every plan stay.
    const Tables after = Read(f.db);
    EXPECT_EQ(after.plans, before.plans);
    EXPECT_EQ(after.planLines, before.planLines);
    EXPECT_EQ(after.stops.filter(QRegularExpression("^(?!B\\|)")), before.stops.filter(QRegularExpression("^(?!B\\|)")));

    f.store.SaveStops("A", {});
    EXPECT_EQ(Column(f.db, "SELECT sblb FROM gtxlsz WHERE xlmc = 'A'"), QStringList{Other});
    EXPECT_EQ(Read(f.db).plans, before.plans);
}

// A plan goes when no stop of its route name is left in any series, a plan
// line when none is left in the display reader's series; deleting a route
// keeps its plan lines.
TEST(RouteStore, EachDeletionTakesWhatNoStopServesAnyMore)
{
    struct Case {
        const char* name;
        std::function<void(RouteFixture&)> run;
        QStringList stopsGone, plansGone, linesGone, routesGone;
    };
    const QString quotedStop = Quoted + "|gate|0";
    const QStringList allPlans = {"A", "B", "E", "F", Quoted, LookAlike};
    const Case cases[] = {
        {"one stop, another of its name in the other series",
         [](RouteFixture& f) { f.store.DeleteStop(f.StopId("A", "gate"), "A"); }, {"A|gate|0"}, {}, {}, {}},
        {"one of two stops", [](RouteFixture& f) { f.store.DeleteStop(f.StopId("B", "roof"), "B"); }, {"B|roof|0"}, {},
         {}, {}},
        // Stops of this series never served a plan line.
        {"the last stop", [](RouteFixture& f) { f.store.DeleteStop(f.StopId(Quoted, "gate"), Quoted); }, {quotedStop},
         {Quoted}, {}, {}},
        {"all stops of a route that has stops in the other series",
         [](RouteFixture& f) { f.store.DeleteRouteStops("A"); }, {"A|gate|0"}, {}, {}, {}},
        {"all stops of a route", [](RouteFixture& f) { f.store.DeleteRouteStops("B"); }, {"B|gate|0", "B|roof|0"},
         {"B"}, {}, {}},
        // A and E keep stops in the other series; F never had one.
        {"all stops of the series", [](RouteFixture& f) { f.store.DeleteSeriesStops(); },
         {"A|gate|0", "B|gate|0", "B|roof|0", quotedStop, LookAlike + "|gate|0"}, {"B", "F", Quoted, LookAlike}, {},
         {}},
        {"a route that has stops in the other series",
         [](RouteFixture& f) { f.store.DeleteRoute(f.RouteId("A"), "A"); }, {"A|gate|0"}, {}, {}, {"A|0"}},
        {"a route", [](RouteFixture& f) { f.store.DeleteRoute(f.RouteId("B"), "B"); }, {"B|gate|0", "B|roof|0"}, {"B"},
         {}, {"B|0"}},

        {"the display reader's: one stop, another of its name in the other series",
         [](RouteFixture& f) { f.other.DeleteStop(f.StopId("A", "gate", Other), "A"); }, {"A|gate|" + Other}, {},
         {"A"}, {}},
        {"the display reader's: all stops of a route", [](RouteFixture& f) { f.other.DeleteRouteStops("E"); },
         {"E|yard|" + Other}, {"E"}, {"E"}, {}},
        {"the display reader's: all stops of the series", [](RouteFixture& f) { f.other.DeleteSeriesStops(); },
         {"A|gate|" + Other, "E|yard|" + Other}, {"E", "F"}, allPlans, {}},
        {"the display reader's: a route", [](RouteFixture& f) { f.other.DeleteRoute(f.RouteId("E", Other), "E"); },
         {"E|yard|" + Other}, {"E"}, {}, {"E|" + Other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteFixture f;
        const Tables before = Read(f.db);
        c.run(f);
        const Tables after = Read(f.db);
        EXPECT_EQ(after.stops, Without(before.stops, c.stopsGone));
        EXPECT_EQ(after.plans, Without(before.plans, c.plansGone));
        EXPECT_EQ(after.planLines, Without(before.planLines, c.linesGone));
        EXPECT_EQ(after.routes, Without(before.routes, c.routesGone));
    }
}

// A new name takes the stops of the series along, the plans unless another
// series still uses the old name, and under the display reader's series the
// plan lines; a name another route of the series bears is refused.
TEST(RouteStore, ARenameCarriesTheRoutesStopsPlansAndPlanLinesOver)
{
    constexpr RouteStore::Rename Done = RouteStore::Rename::Done;
    struct Case {
        const char* name;
        QString series, route, newName;
        RouteStore::Rename outcome;
        QStringList stops, plans, lines; // the rows named by the new name afterwards, trimmed
        std::function<void(RouteFixture&)> before = {};
    };
    const Case cases[] = {
        {"a route of this series alone", Series, "B", " North ", Done, {"North|gate|0", "North|roof|0"}, {"North"}, {}},
        {"a route of the display reader's series alone", Other, "E", "North", Done, {"North|yard|" + Other}, {"North"},
         {"North"}},
        // A is a route of both series: its plans stay with the route of the other series.
        {"a route that the other series also has", Series, "A", "North", Done, {"North|gate|0"}, {}, {}},
        {"the display reader's route that the other series also has", Other, "A", "North", Done,
         {"North|gate|" + Other}, {}, {"North"}},
        {"to a name only the other series uses", Series, "B", "E", Done, {"E|gate|0", "E|roof|0", "E|yard|" + Other},
         {"E", "E"}, {"E"}},
        {"to a name of the series", Series, "B", " " + Quoted, RouteStore::Rename::NameInUse, {Quoted + "|gate|0"},
         {Quoted}, {Quoted}},
        // Another route keeps the old name, and with it what the name links.
        {"a route whose name another route of the series bears", Series, "B", "North", Done, {}, {}, {},
         [](RouteFixture& f) { f.db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES ('B ', '0')"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteFixture f;
        if (c.before)
            c.before(f);
        const QVariant id = f.RouteId(c.route, c.series);
        const Tables before = Read(f.db);
        EXPECT_EQ(RouteStore(f.db, c.series).RenameRoute(id, c.newName), c.outcome);
        const bool renamed = c.outcome == Done;
        const QString to = c.newName.trimmed();
        const Tables after = Read(f.db);
        EXPECT_EQ(f.db->scalar("SELECT xlmc FROM gtxlmc WHERE id = ?", {id}).toString(),
                  renamed ? c.newName : c.route);
        EXPECT_EQ(after.stops.filter(QRegularExpression("^" + QRegularExpression::escape(to) + "\\|")), c.stops);
        EXPECT_EQ(after.plans.filter(QRegularExpression("^" + QRegularExpression::escape(to) + "$")), c.plans);
        EXPECT_EQ(after.planLines.filter(QRegularExpression("^" + QRegularExpression::escape(to) + "$")), c.lines);
        // Nothing is lost: every row keeps its place, only names change.
        EXPECT_EQ(after.stops.size(), before.stops.size());
        EXPECT_EQ(after.plans.size(), before.plans.size());
        EXPECT_EQ(after.planLines.size(), before.planLines.size());
        if (!renamed)
            EXPECT_EQ(after, before);
    }

    // A route deleted meanwhile, or one of another series, is no route of
    // this series to rename: nothing of its name changes.
    {
        RouteFixture f;
        const QVariant id = f.RouteId("B");
        f.db->exec("DELETE FROM gtxlmc WHERE id = ?", {id});
        const Tables before = Read(f.db);
        EXPECT_EQ(f.store.RenameRoute(id, "North"), RouteStore::Rename::RouteGone);
        EXPECT_EQ(f.store.RenameRoute(f.RouteId("E", Other), "North"), RouteStore::Rename::RouteGone);
        EXPECT_EQ(Read(f.db), before);
    }

    // The same name with other blanks changes the route's row alone.
    RouteFixture f;
    const Tables before = Read(f.db);
    EXPECT_EQ(f.store.RenameRoute(f.RouteId("B"), "B "), Done);
    Tables after = Read(f.db);
    after.routes.replaceInStrings("B |0", "B|0");
    EXPECT_EQ(after, before);
    // Also while another route of the series bears it ("추가" twice gives two of one name).
    f.db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES ('B', '0')");
    EXPECT_EQ(f.store.RenameRoute(f.RouteId("B "), " B"), Done);
}

TEST(RouteStore, ARefusedStepLeavesTheWholeOperationUndone)
{
    RouteFixture f;
    f.db->exec("CREATE TRIGGER refuse_plans BEFORE DELETE ON gtdtjhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    f.db->exec("CREATE TRIGGER refuse_rename BEFORE UPDATE ON gtdtjhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    f.db->exec("CREATE TRIGGER refuse_stop BEFORE INSERT ON gtxlsz WHEN NEW.dd = 'bad'"
               " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const Tables before = Read(f.db);

    EXPECT_THROW(f.store.DeleteRouteStops("B"), platform::DbError);
    EXPECT_THROW(f.store.DeleteStop(f.StopId(Quoted, "gate"), Quoted), platform::DbError);
    EXPECT_THROW(f.store.DeleteSeriesStops(), platform::DbError);
    EXPECT_THROW(f.store.DeleteRoute(f.RouteId("B"), "B"), platform::DbError);
    EXPECT_THROW(f.store.SaveStops("B", {"yard", "bad"}), platform::DbError);
    EXPECT_THROW(f.store.RenameRoute(f.RouteId("B"), "North"), platform::DbError);
    EXPECT_EQ(Read(f.db), before);
}

TEST(RouteStore, ListsTheSeriesRoutesCheckpointsAndStops)
{
    RouteFixture f;
    f.db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (' padded ', '0')");
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('1', ' roof ', '0'), ('2', 'yard', ?), ('3', 'gate', '0')",
               {Other});
    EXPECT_EQ(f.store.RouteNames(), (QStringList{"A", "B", Quoted, LookAlike, "padded"}));
    EXPECT_EQ(f.store.CheckpointPlaces(), (QStringList{"roof", "gate"}));
    EXPECT_TRUE(f.store.HasStops("A"));
    EXPECT_FALSE(f.store.HasStops("E"));

    f.store.SaveStops("B", {"yard", "roof", "gate"});
    f.db->exec("UPDATE gtxlsz SET sx = 7, dxydsj = 7.5 WHERE xlmc = 'B' AND dd = 'yard'");
    const auto stops = f.store.Stops("B");
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[2].place, "yard");
    EXPECT_EQ(stops[2].minutes.toString(), "7.5");

    EXPECT_EQ(Column(f.db, f.store.StopListQuery("B").sql, f.store.StopListQuery("B").params),
              (QStringList{"B|roof|8|2|" + f.StopId("B", "roof").toString(),
                           "B|gate|8|3|" + f.StopId("B", "gate").toString(),
                           "B|yard|7.5|7|" + f.StopId("B", "yard").toString()}));
    const platform::SqlQuery all = f.store.StopListQuery(std::nullopt);
    QStringList names;
    for (const QString& row : Column(f.db, all.sql, all.params))
        names << row.section(QLatin1Char('|'), 0, 1);
    EXPECT_EQ(names, (QStringList{"A|gate", "B|roof", "B|gate", "B|yard", Quoted + "|gate", LookAlike + "|gate"}));
    EXPECT_EQ(platform::ReadAll(f.db, all).columns,
              (QStringList{"노선명칭", "장소", "다음순찰장소까지 시간", "순서", "id"}));

    // Every route's stops in one read, as Stops gives them; a name is a text
    // as stored, and a NULL names no route.
    f.db->exec("INSERT INTO gtxlsz (xlmc, dd, sx, sblb) VALUES (NULL, 'yard', 1, '0'), (' B', 'yard', 1, '0')");
    const auto byRoute = f.store.StopsByRoute();
    QStringList routes = byRoute.keys();
    routes.sort();
    EXPECT_EQ(routes, (QStringList{" B", "A", "B", Quoted, LookAlike}));
    for (const QString& route : routes) {
        const auto one = f.store.Stops(route);
        ASSERT_EQ(byRoute[route].size(), one.size()) << route.toStdString();
        for (std::size_t k = 0; k < one.size(); ++k) {
            EXPECT_EQ(byRoute[route][k].place, one[k].place);
            EXPECT_EQ(byRoute[route][k].minutes, one[k].minutes);
            EXPECT_EQ(byRoute[route][k].order, one[k].order);
        }
    }
    EXPECT_EQ(byRoute["B"].size(), 3u);
}
