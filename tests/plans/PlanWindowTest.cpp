/*
 * Exercises PlanWindow in both of its kinds, ordered and unordered, which share one window whose
 * captions, headers and messages follow the PlanKind it is built with. Each kind writes to its own
 * table. The tests drive a user's path through the route combo, the time pickers and the toolbar
 * keys, then read those tables and the message log. They also cover the general role's read-only
 * view, the edit view's time checks, print and export over the listed rows, and database refusals
 * reached through hooks and triggers.
 */
#include "checks/CheckFixture.h"
#include "plans/PlanWindow.h"
#include "platform/Desktop.h"
#include "platform/EditableTableModel.h"
#include "platform/GridView.h"
#include "platform/ReportPrinter.h"
#include "program/ProgramState.h"
#include "program/Roles.h"
#include "support/ModelText.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace plans;

namespace {

// The route names test trimming and quoting: one is stored with spaces around it and one holds an
// apostrophe. The route 남문 belongs to this series, but its only stop is set in another series, so
// adding it meets the no-stop message; 창고 belongs to another series and stays out of the combo.
struct PlanWindowFixture : CheckFixture {
    PlanWindowFixture()
    {
        program::Program().UserRole = program::Roles::Top;
        db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (' 정문순찰 ', '0'), ('O''Brien', '0'), ('남문', '0'),"
                 " ('창고', 'Gorse시리즈')");
        db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES ('정문순찰', '정문', 8, 1, '0'),"
                 " ('O''Brien', '후문', 8, 1, '0'), ('남문', '남문', 8, 1, 'Gorse시리즈')");
    }
};

platform::GridView& Grid(PlanWindow& w)
{
    return *w.findChild<platform::GridView*>("DataGrid1");
}

QStringList Column(PlanWindow& w, int column)
{
    return ModelColumn(*Grid(w).model(), column);
}

// Selects the route by its displayed text, then emits activated by hand, because setCurrentIndex
// does not.
void Pick(PlanWindow& w, const QString& route)
{
    auto* combo = w.findChild<QComboBox*>("Combo1");
    combo->setCurrentIndex(combo->findText(route));
    emit combo->activated(combo->currentIndex());
}

// Times go into DTPicker1, DTPicker2 and so on, in order; an empty list leaves the pickers as they
// are before AddPlan runs.
void Add(PlanWindow& w, const QString& route, const std::vector<QTime>& times)
{
    Pick(w, route);
    for (std::size_t i = 0; i < times.size(); ++i)
        w.findChild<QTimeEdit*>(QStringLiteral("DTPicker%1").arg(i + 1))->setTime(times[i]);
    w.AddPlan();
}

} // namespace

TEST(PlanWindow, BothWindowsShareOneDesignWithTheirOwnTexts)
{
    struct Expected {
        PlanKind kind;
        const char* caption;
        QStringList keys;
        QStringList headers;
        const char* addButton;
        const char* noRoute;
        const char* noStops;
    };
    const Expected cases[] = {
        {PlanKind::Ordered, "순서별계획설정", {"전체노선", "기록삭제", "전부삭제", "출력하기", "엑셀전환", "돌아가기"},
         {"노선", "시작시간", "id"}, "Command1", "노선을 선택하세요", "노선을 설정하지 않음"},
        {PlanKind::Unordered, "무 순서별 설정", {"전부노선", "기록삭제", "전부 삭제", "출력하기", "엑셀전환", "돌아가기"},
         {"시작시간", "마감시간", "노선 명칭", "id"}, "Command7", "노선 선택", "노선에 설정된 지점이 없음"},
    };
    for (const Expected& x : cases) {
        PlanWindowFixture f;
        PlanWindow w(x.kind);
        w.show();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(x.caption));
        QStringList keys;
        for (QAction* action : w.findChild<QToolBar*>("Toolbar1")->actions())
            keys << action->text();
        EXPECT_EQ(keys, x.keys);
        QStringList headers;
        for (int c = 0; c < Grid(w).model()->columnCount(); ++c)
            headers << Grid(w).model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers, x.headers);
        // The last header is the id column, which both kinds keep hidden.
        EXPECT_TRUE(Grid(w).isColumnHidden(headers.size() - 1));
        // Routes of the series, trimmed, none chosen.
        auto* combo = w.findChild<QComboBox*>("Combo1");
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("정문순찰"));
        EXPECT_TRUE(combo->currentText().isEmpty());

        // Adding with no route chosen gives the first message with no title. The route with no
        // stops in this series then gives the second message with the info title, and neither kind
        // writes a row.
        w.findChild<QPushButton*>(x.addButton)->click();
        Add(w, QStringLiteral("남문"), {});
        EXPECT_EQ(f.env.messages().texts(), (QStringList{QString::fromUtf8(x.noRoute), QString::fromUtf8(x.noStops)}));
        EXPECT_FALSE(f.env.messages().shown()[0].title.has_value());
        EXPECT_EQ(f.env.messages().shown()[1].title, platform::InfoTitle);
        EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtyxjhsz").toInt() + f.db->scalar("SELECT count(*) FROM gtwxjhsz").toInt(), 0);
    }
}

TEST(PlanWindow, AddsListsAndDeletesPlansOfTheChosenRouteOrAll)
{
    PlanWindowFixture f;
    // A row of another series, which takes id 1 and must survive the deletes of a chosen route.
    f.db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('01:00:00', '02:00:00', '다른계열')");
    PlanWindow w(PlanKind::Unordered);
    w.show();
    // Twice the same plan, a window over midnight, a name with an apostrophe.
    Add(w, QStringLiteral("정문순찰"), {QTime(22, 0), QTime(6, 0)});
    Add(w, QStringLiteral("정문순찰"), {QTime(22, 0), QTime(6, 0)});
    Add(w, QStringLiteral("O'Brien"), {QTime(8, 0), QTime(8, 0)});
    EXPECT_EQ(f.Rows("gtwxjhsz", "kssj, jssj, xlmc"),
              (QStringList{"01:00:00|02:00:00|다른계열", "22:00:00|06:00:00|정문순찰", "22:00:00|06:00:00|정문순찰",
                           "08:00:00|08:00:00|O'Brien"}));
    // The list shows only the picked route's plans, and the row just added is current: ids 2, 3
    // and 4 follow the seeded row.
    EXPECT_EQ(Column(w, 2), QStringList{"O'Brien"});
    EXPECT_EQ(w.currentId().toInt(), 4);

    // No keeps everything; Yes deletes the current plan; the list stays in the route view.
    f.env.messages().setNextAnswer(platform::MsgAnswer::No);
    w.RunKey("b");
    EXPECT_EQ(f.Rows("gtwxjhsz", "id").size(), 4);
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    w.RunKey("b");
    EXPECT_EQ(f.Rows("gtwxjhsz", "id").size(), 3);
    EXPECT_EQ(f.env.messages().shown().back().defaultButton, platform::MsgAnswer::No);
    // An empty list deletes nothing.
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    w.RunKey("b");
    EXPECT_EQ(f.Rows("gtwxjhsz", "id").size(), 3);

    // Delete all with a route chosen takes its plans only; with none, all of them.
    Pick(w, QStringLiteral("정문순찰"));
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    w.RunKey("c");
    EXPECT_EQ(f.Rows("gtwxjhsz", "xlmc"), QStringList{"다른계열"});
    // Key a lists every route, and the next delete-all then clears the whole table, the other
    // series' row included.
    w.RunKey("a");
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    w.RunKey("c");
    EXPECT_TRUE(f.Rows("gtwxjhsz", "id").isEmpty());
    EXPECT_EQ(f.env.messages().texts().back(), QStringLiteral("전부 기록을 삭제하시겠습니까?"));
}

TEST(PlanWindow, TheEditViewChecksTypedTimesAndIsReadOnlyForTheGeneralRole)
{
    PlanWindowFixture f;
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('08:00:00', '정문순찰'), ('07:00:00', '남문')");
    PlanWindow w(PlanKind::Ordered);
    w.show();
    auto& grid = Grid(w);
    // The window opens in the read-only route view.
    EXPECT_FALSE(w.editView());
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);

    w.RunKey("a");
    EXPECT_TRUE(w.editView());
    // The edit view lists every plan, with the 남문 row first.
    EXPECT_EQ(Column(w, 0), (QStringList{"남문", "정문순찰"}));
    // Opens the cell's line editor as a user would, types the text and commits the pending edit
    // through the grid.
    auto type = [&grid](int row, int column, const QString& text) {
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(row, column));
        grid.edit(grid.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        grid.commitPendingEdit();
    };
    // Row 0 is 남문, so 7:5 is stored there as 07:05:00. The text that is no time is refused with
    // the format message and leaves 08:00:00 on the other row.
    type(0, 1, QStringLiteral("7:5"));
    type(1, 1, QStringLiteral("아침"));
    EXPECT_EQ(f.Rows("gtyxjhsz", "kssj"), (QStringList{"08:00:00", "07:05:00"}));
    EXPECT_EQ(f.env.messages().texts(), QStringList{"시간은 HH:mm:ss 형식으로 입력하세요"});

    // A delete question, whatever its answer, brings the read-only route view back.
    f.env.messages().setNextAnswer(platform::MsgAnswer::No);
    w.RunKey("b");
    EXPECT_FALSE(w.editView());

    // The role text has spaces around it and is still taken as the general role.
    program::Program().UserRole = QStringLiteral(" 일반관리자 ");
    PlanWindow general(PlanKind::Ordered);
    general.show();
    for (const char* key : {"b", "c"})
        EXPECT_FALSE(general.findChild<QToolButton*>(key)->isEnabled());
    EXPECT_FALSE(general.findChild<QPushButton*>("Command1")->isEnabled());
    // The general role can still list all plans, but every cell stays read-only.
    general.RunKey("a");
    EXPECT_EQ(Column(general, 0).size(), 2);
    EXPECT_FALSE(Grid(general).model()->flags(Grid(general).model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST(PlanWindow, RefusedWritesAreReportedAndPrintAndExportCoverTheListedRows)
{
    PlanWindowFixture f;
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('08:00:00', '정문순찰'), ('07:00:00', '남문')");
    QString layout;
    platform::QueryRows printed;
    // The print hook keeps the layout name and the rows instead of showing a preview.
    platform::SetReportPreviewHook([&](QWidget*, const platform::ReportLayout& l, const platform::QueryRows& rows) {
        layout = l.name;
        printed = rows;
    });
    int exports = 0;
    // The desktop opener counts exports and reports success.
    platform::SetDesktopOpener([&](const QString&) { return ++exports > 0; });

    PlanWindow w(PlanKind::Ordered);
    w.show();
    Pick(w, QStringLiteral("정문순찰"));
    w.RunKey("d");
    EXPECT_EQ(layout, QStringLiteral("DReYxXlsz"));
    // Only the visible columns are printed, so the hidden id is left out. With the route picked
    // one row prints, and after key a both rows print.
    EXPECT_EQ(printed.columns, (QStringList{"노선", "시작시간"}));
    EXPECT_EQ(printed.rows.size(), 1u);
    w.RunKey("a");
    w.RunKey("d");
    EXPECT_EQ(printed.rows.size(), 2u);
    w.RunKey("e");
    EXPECT_EQ(exports, 1);

    // These triggers make every insert and delete on the ordered table fail, to reach both failure
    // messages.
    f.db->exec("CREATE TRIGGER no_add BEFORE INSERT ON gtyxjhsz BEGIN SELECT RAISE(ABORT, 'no'); END");
    f.db->exec("CREATE TRIGGER no_delete BEFORE DELETE ON gtyxjhsz BEGIN SELECT RAISE(ABORT, 'no'); END");
    Add(w, QStringLiteral("정문순찰"), {QTime(9, 0)});
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    w.RunKey("b");
    EXPECT_EQ(f.env.messages().texts(),
              (QStringList{"계획을 저장하지 못했습니다", "이 기록을 삭제하시겠습니까?", "계획을 삭제하지 못했습니다"}));
    // The two seeded rows remain after both refusals.
    EXPECT_EQ(f.Rows("gtyxjhsz", "id").size(), 2);
    // The hooks are cleared so that later tests print and open files normally.
    platform::SetReportPreviewHook({});
    platform::SetDesktopOpener({});
}
