/*
 * Exercises the multi-day plan window. The month combo fills a checkable list of that month's
 * days, and the route combo picks a route. Key a turns exactly two ticked days into one plan row
 * that runs from the earlier day to the later one. The fixture sets the user role, fixes the clock
 * in a chosen year and adds one route with a stop and one without, so each refusal message can be
 * reached in turn.
 */
#include "checks/CheckFixture.h"
#include "plans/MultiDayPlansWindow.h"
#include "platform/Clock.h"
#include "platform/GridView.h"
#include "program/Roles.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace plans;

namespace {

// The clock hook fixes the current year, which decides the year behind the month list and its day
// counts.
struct MultiDayFixture : CheckFixture {
    explicit MultiDayFixture(int year = 2024)
    {
        program::Program().UserRole = program::Roles::Middle;
        platform::SetClock([year] { return QDateTime(QDate(year, 6, 15), QTime(10, 0)); });
        Stops("O'Brien", {{"정문", 8}});
        db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES ('빈노선', '0')");
    }
    // Clears the clock hook so that later tests read the real time.
    ~MultiDayFixture() { platform::SetClock({}); }
};

QListWidget& Days(MultiDayPlansWindow& w)
{
    return *w.findChild<QListWidget*>("List1");
}

// setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the signal
// is emitted by hand to run the window's handler.
void Choose(MultiDayPlansWindow& w, const char* combo, int index)
{
    auto* box = w.findChild<QComboBox*>(combo);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Days are 1-based and rows 0-based, so day 20 ticks row 19.
void Tick(MultiDayPlansWindow& w, std::initializer_list<int> days)
{
    for (int day : days)
        Days(w).item(day - 1)->setCheckState(Qt::Checked);
}

int Ticked(MultiDayPlansWindow& w)
{
    int ticked = 0;
    for (int row = 0; row < Days(w).count(); ++row)
        ticked += Days(w).item(row)->checkState() == Qt::Checked;
    return ticked;
}

} // namespace

// Runs in a leap year and a non-leap year: January gives 31 days, and February, at index 1, gives
// 29 or 28.
TEST(MultiDayPlansWindow, OpensOnJanuaryWithTheMonthsOfTheCurrentYear)
{
    for (const int year : {2023, 2024}) {
        MultiDayFixture f(year);
        MultiDayPlansWindow w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("멀티데이 계획실시"));
        QStringList keys;
        for (QAction* action : w.findChild<QToolBar*>("Toolbar1")->actions())
            keys << action->text();
        EXPECT_EQ(keys, (QStringList{"계획입력", "기록 삭제", "전부 삭제", "돌아가기"}));
        auto* months = w.findChild<QComboBox*>("Combo1");
        ASSERT_EQ(months->count(), 12);
        EXPECT_EQ(months->itemText(11), QStringLiteral(" 12월"));
        EXPECT_EQ(Days(w).count(), 31);
        EXPECT_EQ(Days(w).item(0)->text(), QStringLiteral(" 1"));
        // Every day shows in the four columns, none behind a scroll bar.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (int row = 0; row < Days(w).count(); ++row)
            EXPECT_TRUE(Days(w).viewport()->rect().contains(Days(w).visualItemRect(Days(w).item(row)))) << row + 1;
        EXPECT_FALSE(Days(w).horizontalScrollBar()->isVisible());
        Choose(w, "Combo1", 1);
        EXPECT_EQ(Days(w).count(), year == 2024 ? 29 : 28);
        EXPECT_TRUE(w.findChild<QComboBox*>("Combo2")->currentText().isEmpty());
    }
    MultiDayFixture f;
    // For the general role the three editing keys are disabled and only the return key stays
    // enabled.
    program::Program().UserRole = program::Roles::General;
    MultiDayPlansWindow w;
    for (const char* key : {"a", "b", "c"})
        EXPECT_FALSE(w.findChild<QToolButton*>(key)->isEnabled());
    EXPECT_TRUE(w.findChild<QToolButton*>("d")->isEnabled());
}

// The refusals come in order: one tick and no route, then one tick with the route at index 1, then
// three ticks, then two ticks (3 and 20), which finally reach that route's no-stop check.
TEST(MultiDayPlansWindow, TwoTickedDaysOfAMonthAndARouteMakeAPlan)
{
    MultiDayFixture f;
    f.db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES ('다른', '2024-1-1', '2024-1-2')");
    MultiDayPlansWindow w;
    w.show();
    Choose(w, "Combo1", 2);
    Tick(w, {20});
    w.RunKey("a");
    Choose(w, "Combo2", 1);
    w.RunKey("a");
    Tick(w, {3, 9});
    w.RunKey("a");
    Days(w).item(8)->setCheckState(Qt::Unchecked);
    w.RunKey("a");
    EXPECT_EQ(f.env.messages().texts(), (QStringList{"노선을 선택하세요", "시작시간과마감시간을 선택하세요",
                                                     "시작시간과마감시간을 선택하세요", "노선에 설정된지점이 없습니다"}));
    EXPECT_EQ(f.env.messages().shown().back().title, platform::InfoTitle);
    // A refused add keeps the ticks.
    EXPECT_EQ(Ticked(w), 2);

    // The database refusing the plan keeps the two days ticked, too.
    Choose(w, "Combo2", 0);
    // The trigger makes the insert fail, which reaches the window's save-failure message.
    f.db->exec("CREATE TRIGGER refuse BEFORE INSERT ON gtdtjhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    w.RunKey("a");
    EXPECT_EQ(f.env.messages().texts().back(), QStringLiteral("계획을 저장하지 못했습니다"));
    EXPECT_EQ(Ticked(w), 2);
    f.db->exec("DROP TRIGGER refuse");
    w.RunKey("a");
    // Once the plan is saved the ticks clear, and the stored range runs from day 3 to day 20 with
    // no zero padding. The grid lists only the chosen route's plan and keeps it read-only.
    EXPECT_EQ(Ticked(w), 0);
    EXPECT_EQ(f.Rows("gtdtjhsz", "xlmc, ksrq, jsrq"),
              (QStringList{"다른|2024-1-1|2024-1-2", "O'Brien|2024-3-3|2024-3-20"}));
    auto& grid = *w.findChild<platform::GridView*>("DataGrid1");
    ASSERT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("2024-3-3"));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);

    // Another month clears the ticks; delete all with a route chosen takes its plans only.
    Tick(w, {1});
    Choose(w, "Combo1", 3);
    EXPECT_EQ(Ticked(w), 0);
    // The answer is queued before the key, so the confirmation the key raises receives Yes.
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    w.RunKey("c");
    EXPECT_EQ(f.Rows("gtdtjhsz", "xlmc"), QStringList{"다른"});
}
