/*
 * Drives plans::RoutesWindow as a user would and checks both what it shows and what it writes to
 * the database. The fixture makes series "0" the program's current series and seeds checkpoints
 * before any window is built, because a window reads its lists when it is created. Its helpers
 * find widgets by the object names the window gives them. They click buttons, trigger toolbar
 * actions and emit the chooser's activated signal. Every message box goes through env.messages(),
 * which records each request and returns whatever answer the test has set. The tests cover
 * editing, renaming, deleting, previewing, and how the columns size and split.
 */
#include "checks/OrderedCheck.h"
#include "plans/RoutesWindow.h"
#include "platform/EditableTableModel.h"
#include "platform/GridView.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"
#include "support/Eventually.h"
#include "support/ModelText.h"
#include "support/ShownText.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

using plans::RoutesWindow;

namespace {

// Each test builds its own fixture, so the database and the current series start fresh; the window
// must be created after the rows it is meant to read.
struct RoutesWindowFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    RoutesWindowFixture()
    {
        program::Program().CurrentSeries = QStringLiteral("0");
        // ' gate ' is stored with blanks and 'other' belongs to another series, so the window is
        // expected to trim checkpoint names and list only those of the current series.
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('1', ' gate ', '0'), ('2', 'other', 'Gorse시리즈'),"
                 " ('3', 'roof', '0'), ('4', 'yard', '0')");
    }

    static QComboBox& Chooser(QWidget& w) { return *w.findChild<QComboBox*>("Combo1"); }
    static QListWidget& Checkpoints(QWidget& w) { return *w.findChild<QListWidget*>("List1"); }
    static QListWidget& Preview(QWidget& w) { return *w.findChild<QListWidget*>("List2"); }
    static platform::GridView& Grid(QWidget& w, const char* name) { return *w.findChild<platform::GridView*>(name); }
    // The stop grid is DataGrid1 and the route grid is DataGrid2; both helpers read the model
    // behind the grid rather than its cells.
    static QAbstractItemModel& StopModel(QWidget& w) { return *Grid(w, "DataGrid1").model(); }
    static QAbstractItemModel& RouteModel(QWidget& w) { return *Grid(w, "DataGrid2").model(); }
    static void Click(QWidget& w, const char* button)
    {
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the signal is
    // emitted here to run the window's handling of a user's choice. A failed ASSERT only ends this
    // helper, not the test.
    static void Choose(QWidget& w, const QString& route)
    {
        QComboBox& chooser = Chooser(w);
        const int index = chooser.findText(route);
        ASSERT_GE(index, 0) << route.toStdString();
        chooser.setCurrentIndex(index);
        emit chooser.activated(index);
    }
    static QStringList ChooserItems(QWidget& w)
    {
        QStringList names;
        for (int i = 0; i < Chooser(w).count(); ++i)
            names << Chooser(w).itemText(i);
        return names;
    }
    static QStringList Ticked(QWidget& w)
    {
        QStringList ticked;
        for (int i = 0; i < Checkpoints(w).count(); ++i)
            if (Checkpoints(w).item(i)->checkState() == Qt::Checked)
                ticked << Checkpoints(w).item(i)->text();
        return ticked;
    }
    // Keys are the toolbar actions found by object name; trigger runs them just as a press would.
    static void Key(QWidget& w, const char* key)
    {
        w.findChild<QToolBar*>("Toolbar1")->findChild<QAction*>(key)->trigger();
    }
    // Returns the xlmc column of any table, sorted. The table name is formatted into the SQL
    // because it cannot be bound as a parameter. Tests also use this for gtxlmc and gtxlsz to get
    // route names.
    QStringList Plans(const char* table = "gtyxjhsz")
    {
        QStringList names;
        for (const auto& row : platform::ReadAll(db, {QStringLiteral("SELECT xlmc FROM %1 ORDER BY xlmc").arg(table), {}}).rows)
            names << row.value(0).toString();
        return names;
    }
    // A route of the series with these stops, numbered from 1, 8 minutes each.
    void AddRoute(const QString& name, const QStringList& places)
    {
        db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, '0')", {name});
        int order = 1;
        for (const QString& place : places)
            db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, 8, ?, '0')", {name, place, order++});
    }
    // Only gtyxjhsz and gtjhxl receive rows here, so a test that needs the other plan tables adds
    // them itself.
    void AddPlans(const QStringList& routes)
    {
        for (const QString& route : routes) {
            db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('07:00:00', ?)", {route});
            db->exec("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES ('01', ?, '07:00:00', '08:00:00')", {route});
        }
    }
    static QStringList Items(const QListWidget& list)
    {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << list.item(i)->text();
        return items;
    }
    // The last column is left out because it is the hidden id. This gives rows such as
    // "North|gate|8|1".
    static QStringList Rows(const QAbstractItemModel& model)
    {
        QStringList rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c + 1 < model.columnCount(); ++c)
                cells << model.index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QStringList Headers(const QAbstractItemModel& model) { return ModelHeaders(model); }
};

} // namespace

TEST(RoutesWindow, ShowsItsCaptionsAndTheSeriesRoutesAndCheckpoints)
{
    RoutesWindowFixture f;
    // 'North ' keeps its trailing blank in the route grid but shows trimmed in the chooser; 'Far'
    // belongs to another series and shows in neither.
    f.db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES ('North ', '0'), ('Far', 'Gorse시리즈')");
    RoutesWindow w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "노선선택");
    // With no close button on the window, the e key is the way out, as the end of the test checks.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    QStringList keys;
    for (QAction* action : w.findChild<QToolBar*>("Toolbar1")->actions())
        keys << action->objectName() + "=" + action->text();
    EXPECT_EQ(keys, (QStringList{"a=노선입력", "b=기록삭제", "d=전부 삭제", "e=돌아가기"}));
    EXPECT_EQ(w.findChild<QCheckBox*>("Check1")->text(), "모든 장소 선택");
    EXPECT_EQ(w.findChild<QPushButton*>("Command8")->text(), "추가");
    EXPECT_EQ(w.findChild<QPushButton*>("Command9")->text(), "삭제");
    EXPECT_EQ(w.findChild<QPushButton*>("Command6")->text(), "미리보기");
    EXPECT_EQ(w.findChild<QGroupBox*>("Frame2")->title(), "노선명칭 설정");

    EXPECT_EQ(f.Items(f.Checkpoints(w)), (QStringList{"gate", "roof", "yard"}));
    EXPECT_EQ(f.ChooserItems(w), QStringList{"North"});
    // No route is chosen when the window opens, even though one exists.
    EXPECT_EQ(f.Chooser(w).currentIndex(), -1);
    EXPECT_EQ(f.Headers(f.StopModel(w)), (QStringList{"노선명칭", "장소", "다음순찰장소까지 시간", "순서", "id"}));
    EXPECT_TRUE(f.Grid(w, "DataGrid1").isColumnHidden(4));
    EXPECT_EQ(f.Headers(f.RouteModel(w)), (QStringList{"노선명칭", "id"}));
    EXPECT_TRUE(f.Grid(w, "DataGrid2").isColumnHidden(1));
    EXPECT_EQ(f.Rows(f.RouteModel(w)), QStringList{"North "});

    f.Key(w, "e");
    EXPECT_FALSE(w.isVisible());
}

TEST(RoutesWindow, AddRenameChooseTickSaveAndPreview)
{
    RoutesWindowFixture f;
    RoutesWindow w;
    // Each click of Command8 adds a route row under the same placeholder name; the newest one
    // becomes the current route in the grid, but nothing is chosen in the chooser.
    f.Click(w, "Command8");
    f.Click(w, "Command8");
    EXPECT_EQ(f.ChooserItems(w), (QStringList{"입력하세요", "입력하세요"}));
    EXPECT_EQ(f.Chooser(w).currentIndex(), -1);
    EXPECT_EQ(w.CurrentRouteId(), f.db->scalar("SELECT max(id) FROM gtxlmc"));
    EXPECT_EQ(f.Grid(w, "DataGrid2").currentIndex().row(), 1);

    // A name edited in the grid is written at once and offered by the chooser.
    ASSERT_TRUE(f.RouteModel(w).setData(f.RouteModel(w).index(1, 0), "North"));
    // The chooser is refilled from the table right after the grid edit, with the placeholder row
    // still listed.
    EXPECT_EQ(f.ChooserItems(w), (QStringList{"입력하세요", "North"}));
    EXPECT_EQ(f.db->scalar("SELECT xlmc FROM gtxlmc WHERE id = ?", {w.CurrentRouteId()}).toString(), "North");

    f.Choose(w, "North");
    // Check1 ticks every checkpoint. Unticking roof afterwards leaves gate and yard, which the a
    // key saves as stops 1 and 2 with 8 minutes each.
    QTest::mouseClick(w.findChild<QCheckBox*>("Check1"), Qt::LeftButton);
    EXPECT_EQ(f.Ticked(w), (QStringList{"gate", "roof", "yard"}));
    f.Checkpoints(w).item(1)->setCheckState(Qt::Unchecked);
    f.Key(w, "a");
    EXPECT_EQ(f.Rows(f.StopModel(w)), (QStringList{"North|gate|8|1", "North|yard|8|2"}));
    EXPECT_EQ(f.Chooser(w).currentText(), "North");
    // Saving leaves the ticks and the chosen route as they were, and makes the first saved stop
    // the current one.
    EXPECT_EQ(f.Ticked(w), (QStringList{"gate", "yard"}));
    EXPECT_EQ(w.CurrentStopId(), f.db->scalar("SELECT id FROM gtxlsz WHERE dd = 'gate'"));

    // Previewing twice must show one rendering, so each preview replaces what the list holds
    // instead of adding to it.
    f.Click(w, "Command6");
    f.Click(w, "Command6");
    EXPECT_EQ(f.Items(f.Preview(w)),
              (QStringList{"", "순서별노선 미리보기North", "", "[ gate ] <-8롸爐-> [ yard ]", "", "", "",
                           "무 순서별 노선 미리보기North", "", "[ gate ] /[ yard ]"}));
    EXPECT_TRUE(f.env.messages().shown().empty());

    // Choosing a route clears every tick; saving then leaves it without stops.
    f.Choose(w, "North");
    EXPECT_TRUE(f.Ticked(w).isEmpty());
    EXPECT_FALSE(w.findChild<QCheckBox*>("Check1")->isChecked());
    f.Key(w, "a");
    EXPECT_EQ(f.StopModel(w).rowCount(), 0);
    EXPECT_FALSE(w.CurrentStopId().isValid());
}

// What the user types in the stop grid's own editor is stored as it reads or
// refused with the column's message: minutes are plain decimal numbers with
// the system's decimal sign, orders whole numbers from 1.
TEST(RoutesWindow, StopGridStoresTypedNumbersExactlyOrRefusesThem)
{
    RoutesWindowFixture f;
    f.AddRoute("North", {"gate", "yard"});
    RoutesWindow w;
    w.show();
    f.Choose(w, "North");
    platform::GridView& grid = f.Grid(w, "DataGrid1");
    QAbstractItemModel& stops = *grid.model();
    // The route name and place columns cannot be edited; only minutes (column 2) and order (column
    // 3) can be typed into.
    EXPECT_FALSE(stops.flags(stops.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(stops.flags(stops.index(0, 1)) & Qt::ItemIsEditable);
    const QVariant id = stops.index(0, 4).data();
    // Returns false when the cell opens no QLineEdit, so each case first asserts that an editor
    // was there. commitPendingEdit makes the value reach the model before the checks run.
    auto type = [&](int column, const QString& text) {
        grid.setCurrentIndex(stops.index(0, column));
        grid.edit(grid.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        if (!editor)
            return false;
        editor->clear();
        QTest::keyClicks(editor, text);
        grid.commitPendingEdit();
        return true;
    };
    const QString minutesRefused = QStringLiteral("다음순찰장소까지 시간에는 숫자를 입력하세요");
    const QString orderRefused = QStringLiteral("순서에는 정수를 입력하세요");

    struct Case {
        int column;
        QString typed;
        QString stored; // empty: refused, the value before stays
    };
    const Case cases[] = {
        {2, "7.777", "7.777"}, {2, "1e3", ""}, {2, "0x10", ""}, {2, "1,5", ""}, {2, "1.2.3", ""}, {2, "ten", ""},
        {2, "", ""}, {2, "12345678901234567", ""}, {2, " 007.50 ", "7.5"}, {2, "10", "10"}, {2, "0", "0"},
        {3, "2", "2"}, {3, "0", ""}, {3, "-1", ""}, {3, "2.5", ""}, {3, "1e3", ""}, {3, "", ""}, {3, "1", "1"},
    };
    // Holds the value each column should hold, indexed by column and starting from the seeded 8
    // and 1. A refused case leaves it unchanged, so the cases depend on their order. For example,
    // " 007.50 " after "10" and "0" stores "7.5", and the final "1" puts the order back.
    QString stored[] = {{}, {}, "8", "1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f.env.messages().clear();
        ASSERT_TRUE(type(c.column, c.typed));
        if (!c.stored.isEmpty())
            stored[c.column] = c.stored;
        EXPECT_EQ(f.env.messages().texts(),
                  c.stored.isEmpty() ? QStringList{c.column == 2 ? minutesRefused : orderRefused} : QStringList{});
        const char* column = c.column == 2 ? "dxydsj" : "sx";
        EXPECT_EQ(f.db->scalar(QStringLiteral("SELECT %1 FROM gtxlsz WHERE id = ?").arg(column), {id}).toString(),
                  stored[c.column]);
        EXPECT_EQ(stops.index(0, c.column).data().toString(), stored[c.column]);
    }

    // Under a system whose decimal sign is a comma, that comma is the sign.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under this locale "1,5" is stored as the number 1.5 and shown with a comma, while "2.5" is
    // refused with the minutes message.
    EXPECT_TRUE(type(2, "1,5"));
    EXPECT_EQ(f.db->scalar("SELECT dxydsj FROM gtxlsz WHERE id = ?", {id}).toDouble(), 1.5);
    EXPECT_EQ(stops.index(0, 2).data().toString(), "1,5");
    f.env.messages().clear();
    EXPECT_TRUE(type(2, "2.5"));
    EXPECT_EQ(f.env.messages().texts(), QStringList{minutesRefused});
    // setDefault changes the locale for the whole process, so it is restored before the test ends;
    // the refused "2.5" has left 1.5 in place.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(f.db->scalar("SELECT dxydsj FROM gtxlsz WHERE id = ?", {id}).toDouble(), 1.5);
}

// Under the display reader's series a rename takes the stops, plans and plan
// lines along, so the checks still find the route; a name in use is refused.
TEST(RoutesWindow, ARenameKeepsTheRoutesStopsPlansAndLinesTogether)
{
    RoutesWindowFixture f;
    // Set before the window is built, so the window works on this series and not on the fixture's
    // "0".
    program::Program().CurrentSeries = QStringLiteral("Thorn시리즈");
    for (const char* route : {"North", "South"}) {
        f.db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, 'Thorn시리즈')", {route});
        f.db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, 'gate', 8, 1, 'Thorn시리즈')", {route});
    }
    f.AddPlans({"North", "South"});
    f.db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('07:00:00', '08:00:00', 'North')");
    f.db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES ('North', '2024-5-1', '2024-5-2')");
    RoutesWindow w;
    QAbstractItemModel& routes = f.RouteModel(w);

    ASSERT_TRUE(routes.setData(routes.index(0, 0), "북문"));
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_EQ(f.ChooserItems(w), (QStringList{"북문", "South"}));
    // With no route chosen, the stop grid lists every route's stops of the series; the renamed
    // route sorts after South.
    EXPECT_EQ(f.Rows(f.StopModel(w)), (QStringList{"South|gate|8|1", "북문|gate|8|1"}));
    for (const char* table : {"gtyxjhsz", "gtjhxl"})
        EXPECT_EQ(f.Plans(table), (QStringList{"South", "북문"})) << table;
    for (const char* table : {"gtwxjhsz", "gtdtjhsz"})
        EXPECT_EQ(f.Plans(table), QStringList{"북문"}) << table;
    // Running the ordered check for the renamed plan's first date completes and writes results
    // under both names, so the check still finds the renamed plan through its stops and plan
    // lines.
    const checks::CheckRun run =
        checks::RunOrderedCheck(f.db, program::Program().CurrentSeries, QDate(2024, 5, 1), QDate(2024, 5, 1), 30);
    EXPECT_EQ(run.end, checks::CheckEnd::Completed);
    EXPECT_EQ(f.Plans("gtyxjhss"), (QStringList{"South", "북문"}));

    // " South" is refused even with its leading blank: the name is compared trimmed. The grid
    // keeps showing the name it had, and no table changes.
    ASSERT_FALSE(routes.setData(routes.index(0, 0), " South"));
    EXPECT_EQ(f.env.messages().texts(), QStringList{"같은 노선명칭이 이미 있습니다"});
    EXPECT_EQ(f.env.messages().shown()[0].title, platform::InfoTitle);
    EXPECT_EQ(routes.index(0, 0).data().toString(), "북문");
    EXPECT_EQ(f.Plans("gtxlmc"), (QStringList{"South", "북문"}));
    EXPECT_EQ(f.Plans("gtjhxl"), (QStringList{"South", "북문"}));
}

// A route deleted after the list was read cannot take a new name: the user
// is told, and the lists show what the table holds.
TEST(RoutesWindow, ARenameOfARouteDeletedMeanwhileIsRefusedAndTheListsReload)
{
    RoutesWindowFixture f;
    f.AddRoute("North", {"gate"});
    f.AddRoute("South", {"roof"});
    RoutesWindow w;
    // Only the route row is deleted, after the window has read its list, so the grid still offers
    // a row the table no longer holds.
    f.db->exec("DELETE FROM gtxlmc WHERE xlmc = 'North'");

    QAbstractItemModel& routes = f.RouteModel(w);
    EXPECT_FALSE(routes.setData(routes.index(0, 0), "East"));
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    EXPECT_EQ(f.env.messages().texts()[0], "이 노선은 이미 삭제되었습니다. 노선명칭을 바꾸지 않았습니다.");
    EXPECT_EQ(f.env.messages().shown()[0].title, platform::InfoTitle);
    // The reload may run after setData has returned, so the rows are polled for up to 2000 ms.
    ASSERT_EVENTUALLY_EQ(f.Rows(f.RouteModel(w)), QStringList{"South"}, 2000);
    EXPECT_EQ(f.ChooserItems(w), QStringList{"South"});
    EXPECT_EQ(w.CurrentRouteId(), f.db->scalar("SELECT id FROM gtxlmc"));
    // The deleted route's stops are untouched, since only its row in gtxlmc was removed.
    EXPECT_EQ(f.Plans("gtxlsz"), (QStringList{"North", "South"}));
}

TEST(RoutesWindow, WithoutARouteOrItsStopsSaveAndPreviewSaySo)
{
    RoutesWindowFixture f;
    f.AddRoute("North", {"gate"});
    // Empty's only stop belongs to another series, so to this window it has no stops.
    f.AddRoute("Empty", {});
    f.db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES ('Empty', 'gate', 8, 1, 'Gorse시리즈')");
    RoutesWindow w;
    // With no route chosen, both saving and previewing stop at a message. Choosing Empty then
    // yields the third message and leaves the preview empty.
    f.Key(w, "a");
    f.Click(w, "Command6");
    f.Choose(w, "North");
    f.Click(w, "Command6");
    ASSERT_FALSE(f.Items(f.Preview(w)).isEmpty());
    f.Choose(w, "Empty");
    f.Click(w, "Command6");
    EXPECT_TRUE(f.Items(f.Preview(w)).isEmpty());
    EXPECT_EQ(f.env.messages().texts(), (QStringList{"노선명칭 선택", "노선선택", "장소를 반드시 선택해야 합니다"}));
    for (const auto& shown : f.env.messages().shown()) {
        EXPECT_FALSE(shown.title.has_value());
        EXPECT_EQ(shown.buttons, platform::MsgButtons::Ok);
    }
    // Nothing was saved by any of the refused steps.
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtxlsz").toInt(), 2);
}

TEST(RoutesWindow, DeletionsAskFirstAndTakeThePlansThatNameTheRoute)
{
    RoutesWindowFixture f;
    f.AddRoute("North", {"gate", "yard"});
    f.AddRoute("South", {"roof"});
    f.AddPlans({"North", "South"});
    RoutesWindow w;
    f.Choose(w, "North");

    // With no answer set, the question is answered No, so both stops stay.
    f.Key(w, "b"); // answered with the default, No
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const platform::MessageRequest& question = f.env.messages().shown()[0];
    EXPECT_EQ(question.text, "이 기록을 삭제하시겠습니까?");
    EXPECT_EQ(question.title, platform::InfoTitle);
    EXPECT_EQ(question.icon, platform::MsgIcon::Question);
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, platform::MsgAnswer::No);
    EXPECT_EQ(f.StopModel(w).rowCount(), 2);

    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    // Deletes the current stop, gate, which is the first row after the route is chosen. North
    // keeps its plan while yard is left.
    f.Key(w, "b");
    EXPECT_EQ(f.Rows(f.StopModel(w)), QStringList{"North|yard|8|2"});
    EXPECT_EQ(f.Plans(), (QStringList{"North", "South"}));
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    // Removing North's last stop takes its plan from gtyxjhsz but not from gtjhxl, because series
    // "0" is not the display reader's series.
    f.Key(w, "b"); // the last stop of North
    EXPECT_EQ(f.StopModel(w).rowCount(), 0);
    EXPECT_EQ(f.Plans(), QStringList{"South"});
    // Plan lines follow the display reader's stops only.
    EXPECT_EQ(f.Plans("gtjhxl"), (QStringList{"North", "South"}));

    f.AddPlans({"North"});
    f.Choose(w, "South");
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    // With South chosen, the d key leaves gtxlsz with no stops and takes South's plan; the North
    // plan added after North's stops were gone stays.
    f.Key(w, "d");
    EXPECT_EQ(f.env.messages().texts().back(), "전부기록을 삭제하시겠습니까?");
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtxlsz").toInt(), 0);
    EXPECT_EQ(f.Plans(), QStringList{"North"});

    // 삭제 asks nothing.
    const size_t asked = f.env.messages().shown().size();
    // Command9 deletes the route selected in the route grid, here North at row 0. It asks nothing
    // and takes North's plan, while both of North's plan lines in gtjhxl stay.
    f.Grid(w, "DataGrid2").setCurrentIndex(f.RouteModel(w).index(0, 0));
    f.Click(w, "Command9");
    EXPECT_EQ(f.env.messages().shown().size(), asked);
    EXPECT_EQ(f.ChooserItems(w), QStringList{"South"});
    EXPECT_EQ(f.Rows(f.RouteModel(w)), QStringList{"South"});
    EXPECT_EQ(f.Plans(), QStringList{});
    EXPECT_EQ(f.Plans("gtjhxl"), (QStringList{"North", "North", "South"}));
}

TEST(RoutesWindow, ARefusedDeletionIsReportedAndDeletesNothing)
{
    RoutesWindowFixture f;
    f.AddRoute("North", {"gate"});
    f.AddPlans({"North"});
    // The trigger makes every delete from gtyxjhsz fail, so the d key's operation fails after its
    // question has been answered Yes.
    f.db->exec("CREATE TRIGGER refuse BEFORE DELETE ON gtyxjhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    RoutesWindow w;
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    f.Key(w, "d");
    ASSERT_EQ(f.env.messages().shown().size(), 2u);
    // The second message is the failure report. The stop and the plan both remain, which shows
    // that no part of the operation was kept.
    EXPECT_EQ(f.env.messages().texts()[1], "삭제하지 못했습니다. 아무것도 지우지 않았습니다.");
    EXPECT_EQ(f.env.messages().shown()[1].icon, platform::MsgIcon::Warning);
    EXPECT_EQ(f.Rows(f.StopModel(w)), QStringList{"North|gate|8|1"});
    EXPECT_EQ(f.Plans(), QStringList{"North"});
}

namespace {

// Whether every checkpoint shows whole: the list need not scroll sideways.
bool ChecksShowWhole(QListWidget& list)
{
    // Posted layout requests are flushed and the event loop is run once, so the geometry read
    // below is current. An item counts as whole only if its left edge plus its hinted width fits
    // in the viewport and the list has no horizontal scroll range.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::qWait(0);
    for (int row = 0; row < list.count(); ++row) {
        const QRect item = list.visualRect(list.model()->index(row, 0));
        if (item.left() + list.sizeHintForIndex(list.model()->index(row, 0)).width() > list.viewport()->width())
            return false;
    }
    return list.horizontalScrollBar()->maximum() == 0;
}

// Whether the chooser's field holds the text of each of its routes.
bool ChooserShowsWhole(const QComboBox& chooser)
{
    // The check holds only if the field can hold every item's text, not just the one currently
    // shown.
    for (int i = 0; i < chooser.count(); ++i)
        if (!FieldHoldsWhole(chooser, chooser.itemText(i)))
            return false;
    return true;
}

} // namespace

// Ten-character names show whole in the checkpoint list and the route
// chooser; an enlarged window widens that column too, and a border the user
// drags stays where it was put.
TEST(RoutesWindow, TheLeftColumnShowsWholeNamesAndGrowsWithTheWindow)
{
    RoutesWindowFixture f;
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('5', '본관일층동쪽출입구앞', '0'),"
               " ('6', '주차장지하일층입구앞', '0')");
    // Enough rows to make the list scroll vertically, so its vertical scroll bar takes width that
    // the names must still fit beside.
    for (int n = 7; n < 40; ++n) // enough to scroll
        f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES (?, ?, '0')", {n, QStringLiteral("지점 %1").arg(n)});
    f.AddRoute(QStringLiteral("북문"), {"roof"});
    RoutesWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget& left = *w.findChild<QGroupBox*>("Frame1");
    EXPECT_TRUE(ChecksShowWhole(f.Checkpoints(w)));
    const int first = left.width();
    // The 1-pixel allowance covers rounding in the conversion.
    EXPECT_GE(first, platform::Px(2280) - 1);

    // A longer route name widens the column again.
    ASSERT_TRUE(f.RouteModel(w).setData(f.RouteModel(w).index(0, 0), QStringLiteral("본관오전정기순찰노선외곽")));
    EXPECT_TRUE(ChooserShowsWhole(f.Chooser(w)));
    EXPECT_GT(left.width(), first);

    // Enlarging the window must give the left column more than 60 extra pixels and make the
    // checkpoint list taller, with names still showing whole.
    w.resize(w.width() + 600, w.height() + 200);
    QTest::qWait(0);
    const int enlarged = left.width();
    EXPECT_GT(enlarged, first + 60);
    EXPECT_GT(f.Checkpoints(w).height(), platform::Px(3180) + 150);
    EXPECT_TRUE(ChecksShowWhole(f.Checkpoints(w)));

    // Dragged narrower, the column keeps that width when the names are read again.
    auto* columns = w.findChild<QSplitter*>("ColumnSplit");
    QSplitterHandle* handle = columns->handle(1);
    const QPoint from = handle->rect().center();
    // Drags the handle between the columns 40 px to the left, which the user's own border setting
    // stands for.
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from - QPoint(40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(40, 0));
    const int dragged = left.width();
    ASSERT_LT(dragged, enlarged);
    // Adding a route makes the window read its names again; the column must keep the width it was
    // dragged to instead of sizing itself afresh.
    f.Click(w, "Command8");
    EXPECT_EQ(left.width(), dragged);
}

// A name too long for the column leaves the stop grid most of the window and
// shows whole in a tooltip, in the list and in the chooser.
TEST(RoutesWindow, ANameWiderThanTheColumnShowsInATooltip)
{
    RoutesWindowFixture f;
    // Each name is repeated five times, too long for any column width the window allows.
    const QString place = QStringLiteral("본관일층동쪽출입구앞").repeated(5);
    const QString route = QStringLiteral("본관오전정기순찰노선").repeated(5);
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('5', ?, '0')", {place});
    f.AddRoute(route, {"gate"});
    RoutesWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* columns = w.findChild<QSplitter*>("ColumnSplit");
    // The left column takes at most 40 % of the splitter width, plus 1 px for rounding, leaving
    // the rest of the window to the stop grid.
    EXPECT_LE(columns->sizes().value(0), columns->width() * 0.4 + 1);
    EXPECT_FALSE(ChecksShowWhole(f.Checkpoints(w)));

    QListWidget& list = f.Checkpoints(w);
    // The long place is the fourth checkpoint, after the three the fixture seeds.
    ShowToolTip(*list.viewport(), list.visualItemRect(list.item(3)).center());
    EXPECT_EQ(QToolTip::text(), place);
    QToolTip::hideText();
    // Waits until the tooltip is really hidden, so the next check cannot read the one just shown.
    ASSERT_EVENTUALLY(!QToolTip::isVisible(), 2000);
    // A name that shows whole has none.
    ShowToolTip(*list.viewport(), list.visualItemRect(list.item(0)).center());
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();

    f.Choose(w, route);
    ShowToolTip(f.Chooser(w), f.Chooser(w).rect().center());
    EXPECT_EQ(QToolTip::text(), route);
    QToolTip::hideText();
}

TEST(RoutesWindow, APreviewShowsWholeAboveTheStopGrid)
{
    RoutesWindowFixture f;
    QStringList places;
    for (int i = 1; i <= 12; ++i)
        places << QStringLiteral("설정 지점 %1").arg(i);
    f.AddRoute(QStringLiteral("본관노선"), places);
    RoutesWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QListWidget& preview = f.Preview(w);
    // The window opens with the list as it was laid out, four lines high.
    EXPECT_EQ(preview.height(), platform::Px(1140));

    f.Choose(w, QStringLiteral("본관노선"));
    f.Click(w, "Command6");
    // Flushes the layout requests so the preview's height reflects the lines just added before the
    // checks below read it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Twelve stops give more than ten preview lines, so a list that kept its opening height could
    // not show them all.
    ASSERT_GT(preview.count(), 10);
    for (int row = 0; row < preview.count(); ++row)
        EXPECT_TRUE(preview.viewport()->rect().contains(preview.visualItemRect(preview.item(row))))
            << preview.item(row)->text().toStdString();
    // The stop grid keeps rows of its own below.
    EXPECT_GT(f.Grid(w, "DataGrid1").height(), platform::Px(5715) / 4);
}
