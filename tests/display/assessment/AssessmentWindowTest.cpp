/*
 * Drives the plan assessment window end to end on a fixed database and a fixed clock. Two plans on
 * route A over two days give eight result rows, and the fixture's two records make two of them on
 * time. Helpers set the date range, the five-minute tolerance and the ordered or unordered mode
 * before pressing the first toolbar button, and tick a filter box before choosing its value. The
 * tests cover the opening state per role, notices that end a run early, merged and coloured rows,
 * filters in both modes, sorting, printing, export, delete, and a new window that starts
 * unfiltered.
 */
#include "AssessmentFixture.h"

#include "display/assessment/AssessmentReport.h"
#include "display/assessment/AssessmentWindow.h"
#include "display/assessment/PlanAssessment.h"
#include "platform/Clock.h"
#include "platform/ReportPrinter.h"
#include "program/Roles.h"
#include "support/ResultWindowOutput.h"
#include "support/SheetText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace displayassessment;

namespace {

// These are the nine visible column captions, compared as they stand with the grid, the printout
// and the sheet.
const QStringList Captions = {"畿쇱포뵀", "셕뺍츰냔", "窟쨌츰냔", "뒈듐", "훙逃",
                              "셕뺍돕댐珂쇌", "茄셥돕댐珂쇌", "옘뵙榴檄", "慤숭코휭"};

// Two plans on one route over two days: 8 rows, one visit of each plan on time.
struct AssessmentWindowFixture : AssessmentFixture, ResultWindowOutput {
    AssessmentWindowFixture()
    {
        // The Top role keeps every toolbar button enabled, and the clock is fixed so the window's
        // default dates are known.
        program::Program().UserRole = program::Roles::Top;
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 3), QTime(10, 0)); });
        Route("A", {{"정문", 10}, {"창고", 5}});
        Route("B", {{"후문", 0}});
        // ' 정문 ' is padded so that the place list can be checked for showing it trimmed.
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('1', ' 정문 ', ?), ('2', '창고', ?)",
                 {program::Series::Thorn, program::Series::Thorn});
        db->exec("INSERT INTO gtnhry (nh, bh, ry, sblb) VALUES ('', '0001', '김철수', ?), ('', '0002', '이영희', ?)",
                 {program::Series::Thorn, program::Series::Thorn});
        Plan("01", "P1");
        // P2's window of 09:00 to 10:00 lies inside P1's 08:00 to 12:00 on the same route, which
        // the unordered filters below tell apart.
        Line("01", "A", "08:00:00", "12:00:00");
        Plan("02", "P2");
        Line("02", "A", "09:00:00", "10:00:00");
        // With a five-minute tolerance both records count as on time: 08:01 against P1's 08:00 at
        // 정문, and 09:12 against P2's 09:10 at 창고; the other six rows are missed.
        Record("정문", "2024-05-01 08:01:00", "P1", "김철수", "0001");
        Record("창고", "2024-05-01 09:12:00", "P2", "이영희", "0002");
    }
    // Clears the fixed clock so it does not carry into later tests.
    ~AssessmentWindowFixture() { platform::SetClock({}); }
};

QAction* Button(AssessmentWindow& w, int position)
{
    // Positions are 1-based in toolbar order: 1 runs, 2 queries, 3 prints, 4 exports, 5 deletes
    // and 6 closes.
    return w.toolbar()->actions().at(position - 1);
}

QStringList Column(const QTableView& grid, int column)
{
    return ResultWindowOutput::Column(grid, column);
}

void RunAssessment(AssessmentWindow& w, bool ordered = true)
{
    w.findChild<QDateEdit*>("ksjh")->setDate(QDate(2024, 5, 1));
    w.findChild<QDateEdit*>("jsjh")->setDate(QDate(2024, 5, 2));
    w.findChild<QTimeEdit*>("wcsj")->setTime(QTime(0, 5));
    // Option1 gives ordered rows with one planned time per stop; Option2 gives unordered rows
    // showing the line's whole window.
    w.findChild<QRadioButton*>(ordered ? "Option1" : "Option2")->setChecked(true);
    Button(w, 1)->trigger();
}

void Pick(AssessmentWindow& w, const char* box, const char* list, const QString& text)
{
    // A filter's list is only usable once its box is ticked, so the box goes first.
    w.findChild<QCheckBox*>(box)->setChecked(true);
    w.findChild<QComboBox*>(list)->setCurrentText(text);
}

void TimeFilter(AssessmentWindow& w, const QDateTime& from, const QDateTime& to)
{
    w.findChild<QCheckBox*>("sj")->setChecked(true);
    w.findChild<QDateEdit*>("ksrq")->setDate(from.date());
    w.findChild<QTimeEdit*>("kssjstr")->setTime(from.time());
    w.findChild<QDateEdit*>("jsrq")->setDate(to.date());
    w.findChild<QTimeEdit*>("jssjstr")->setTime(to.time());
}

} // namespace

TEST(AssessmentWindow, OpensWithItsControlsListsEmptyGridAndRoleRule)
{
    for (const QString& role : program::Roles::All()) {
        AssessmentWindowFixture f;
        program::Program().UserRole = role;
        AssessmentWindow w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("셕뺍옘뵙"));
        QStringList captions;
        for (QAction* action : w.toolbar()->actions())
            captions << action->text();
        EXPECT_EQ(captions, (QStringList{"셕뺍옘뵙", "鑒앴꿴璂", "댔丹鑒앴", "Excel돔놔", QStringLiteral("\uE01D뇜홍꼬"),
                                         "럿  쀼   "}));
        // Only the General role loses buttons 1 and 5, run and delete; every other role has all
        // six enabled.
        for (int position = 1; position <= 6; ++position)
            EXPECT_EQ(Button(w, position)->isEnabled(), role != program::Roles::General || (position != 1 && position != 5))
                << position;
        EXPECT_EQ(w.findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("셕뺍옘뵙\uE047零"));
        EXPECT_EQ(w.findChild<QLabel*>("Label6")->text(), QStringLiteral("攣瞳롸驕鑒앴。헝\uE033빅......"));
        EXPECT_FALSE(w.findChild<QGroupBox*>("Frame3")->isVisible());
        // Defaults follow the fixed clock of 3 May: the plan range starts on 2 May, the time
        // filter ends on 3 May and starts at 00:00, and the tolerance is 30 minutes.
        EXPECT_EQ(w.findChild<QDateEdit*>("ksjh")->date(), QDate(2024, 5, 2));
        EXPECT_EQ(w.findChild<QDateEdit*>("jsrq")->date(), QDate(2024, 5, 3));
        EXPECT_EQ(w.findChild<QTimeEdit*>("kssjstr")->time(), QTime(0, 0));
        EXPECT_EQ(w.findChild<QTimeEdit*>("wcsj")->time().minute(), 30);
        EXPECT_TRUE(w.findChild<QRadioButton*>("Option1")->isChecked());
        const auto* plans = w.findChild<QComboBox*>("Combo5");
        EXPECT_EQ(plans->currentText(), AllPlans);
        // The list holds all plans plus P1 and P2.
        EXPECT_EQ(plans->count(), 3);
        // Lists start on their first entry, trimmed, and are usable once ticked.
        auto* places = w.findChild<QComboBox*>("Combo3");
        EXPECT_EQ(places->currentText(), QStringLiteral("정문"));
        EXPECT_FALSE(places->isEnabled());
        w.findChild<QCheckBox*>("dd")->setChecked(true);
        EXPECT_TRUE(places->isEnabled());
        EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), OnTime);

        // No rows: the captions and the two hidden keys over one empty, unnumbered row.
        const QTableView& grid = *w.grid();
        QStringList headers;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            headers << grid.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers, (Captions + QStringList{"jhsj", "xjsj"}));
        // An empty grid still shows one blank row without a row number, and the hidden key columns
        // 9 and 10 follow the nine captions.
        EXPECT_EQ(grid.model()->rowCount(), 1);
        EXPECT_FALSE(grid.model()->headerData(0, Qt::Vertical).isValid());
        EXPECT_TRUE(grid.isColumnHidden(9) && grid.isColumnHidden(10));
        EXPECT_FALSE(grid.isColumnHidden(8));
    }
    // Without plans not even "all" is chosen, and a run finds no line.
    AssessmentWindowFixture f;
    f.db->exec("DELETE FROM gtjhsz");
    AssessmentWindow w;
    EXPECT_EQ(w.findChild<QComboBox*>("Combo5")->count(), 1);
    // With no plans the list keeps one entry and none is chosen, and the run ends on the no-lines
    // notice rather than the no-plans notice.
    EXPECT_EQ(w.findChild<QComboBox*>("Combo5")->currentIndex(), -1);
    RunAssessment(w);
    EXPECT_EQ(f.env.messages().texts(), QStringList{PlanWithoutLinesText});
    EXPECT_EQ(f.env.messages().shown().front().title, std::optional<QString>(QStringLiteral("瓊刻")));
}

// The notices are compared code point by code point: U+F909 is a
// compatibility ideograph that a normalisation turns into U+5951, and U+E047
// a private-use character that some tools drop.
TEST(AssessmentWindow, EarlyEndNoticesKeepEveryCodePoint)
{
    // Expected texts are built from explicit UTF-16 code units so the source file's encoding
    // cannot change them.
    EXPECT_EQ(NoPlansText, QString::fromUtf16(u"\uCCAD\u5510\uC3F5\uF909\uC155\uBE8D\uE047\u96F6\uFF01"));
    EXPECT_EQ(PlanWithoutLinesText,
              QString::fromUtf16(u"\uCCAD\u5510\uB6A4\uB9E1\uC155\uBE8D\uC3F5\uF909\u7A9F\uCA0C\uE047\u96F6\uFF01"));
    EXPECT_EQ(RouteWithoutStopsText,
              QString::fromUtf16(u"\uB9E1\u7A9F\uCA0C\uCCAD\u5510\uE047\u96F6\uB488\uB4D0\u65A4\u53E3\uFF01"));

    // All plans chosen while none is left: the run ends with the first notice.
    AssessmentWindowFixture f;
    AssessmentWindow w;
    // The plans are removed after the window filled its list, so all plans is still chosen when
    // the run finds none.
    f.db->exec("DELETE FROM gtjhsz");
    ASSERT_EQ(w.findChild<QComboBox*>("Combo5")->currentText(), AllPlans);
    RunAssessment(w);
    EXPECT_EQ(f.env.messages().texts(), QStringList{NoPlansText});
}

TEST(AssessmentWindow, ARunListsItsRowsMergedColouredAndNumbered)
{
    AssessmentWindowFixture f;
    AssessmentWindow w;
    w.show();
    RunAssessment(w);
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_TRUE(Button(w, 1)->isEnabled());
    const QTableView& grid = *w.grid();
    ASSERT_EQ(grid.model()->rowCount(), 8);
    // Column 0 is the reader number of the visit and is blank on missed rows; rows 0 and 5 are the
    // two on-time visits.
    EXPECT_EQ(Column(grid, 0), (QStringList{"0001", "", "", "", "", "0002", "", ""}));
    EXPECT_EQ(Column(grid, 1), (QStringList{"P1", "P1", "P1", "P1", "P2", "P2", "P2", "P2"}));
    EXPECT_EQ(Column(grid, 5).mid(0, 2), (QStringList{"2024-05-01 08:00:00", "2024-05-01 08:10:00"}));
    // Hidden column 9 holds the same planned time as 14 digits.
    EXPECT_EQ(Column(grid, 9).mid(0, 2), (QStringList{"20240501080000", "20240501081000"}));
    EXPECT_EQ(grid.model()->headerData(7, Qt::Vertical).toInt(), 8);

    // A cell merges only where the cells to its left merge too.
    EXPECT_EQ(grid.rowSpan(1, 0), 4);
    // Rows 1 to 4 share a blank reader number, so column 0 spans 4. P1 covers only rows 1 to 3 of
    // those, so columns 1 and 2 span 3. Row 4 starts P2 but row 5 has a reader number, so its span
    // is 1. Rows 6 and 7 span 2, and places alternate, so column 3 never merges.
    EXPECT_EQ(grid.rowSpan(1, 1), 3);
    EXPECT_EQ(grid.rowSpan(1, 2), 3);
    EXPECT_EQ(grid.rowSpan(4, 2), 1);
    EXPECT_EQ(grid.rowSpan(6, 2), 2);
    EXPECT_EQ(grid.rowSpan(1, 3), 1);

    for (int c = 0; c < 9; ++c) {
        const QVariant missed = grid.model()->index(1, c).data(Qt::BackgroundRole);
        const QVariant onTime = grid.model()->index(0, c).data(Qt::BackgroundRole);
        // The first three columns, the merged ones, stay uncoloured; from column 3 on, missed rows
        // are pink and on-time rows blue.
        if (c < 3) {
            EXPECT_FALSE(missed.isValid() || onTime.isValid()) << c;
        } else {
            EXPECT_EQ(missed.value<QColor>(), QColor(0xFF, 0xC0, 0xC0)) << c;
            EXPECT_EQ(onTime.value<QColor>(), QColor(0x80, 0x80, 0xFF)) << c;
        }
    }
}

TEST(AssessmentWindow, FiltersSelectOrderedAndUnorderedRowsAlike)
{
    AssessmentWindowFixture f;
    AssessmentWindow w;
    w.show();
    const QTableView& grid = *w.grid();
    const QDate day1(2024, 5, 1);
    auto query = [&w, &grid](int column) {
        Button(w, 2)->trigger();
        // A query that finds nothing leaves the one blank row, which this lambda treats as an
        // empty list.
        return grid.model()->rowCount() == 1 && Column(grid, 1).front().isEmpty() ? QStringList() : Column(grid, column);
    };

    RunAssessment(w);
    Pick(w, "dd", "Combo3", "정문");
    EXPECT_EQ(query(5), (QStringList{"2024-05-01 08:00:00", "2024-05-01 09:00:00", "2024-05-02 08:00:00",
                                     "2024-05-02 09:00:00"}));
    Pick(w, "zt", "Combo1", OnTime);
    Pick(w, "ry", "Combo4", "김철수");
    TimeFilter(w, {day1, {8, 0}}, {day1, {8, 0}});
    // Place 정문, on time, 김철수 and a planned time of exactly 08:00 on 1 May leave one row.
    EXPECT_EQ(query(5), QStringList{"2024-05-01 08:00:00"});
    // A value with a quote is a value, not SQL.
    w.findChild<QComboBox*>("Combo4")->addItem(QStringLiteral("x' OR '1'='1"));
    // Index 2 is the added item, after the two people the list was filled with.
    w.findChild<QComboBox*>("Combo4")->setCurrentIndex(2);
    EXPECT_TRUE(query(5).isEmpty());

    // Unordered rows are filtered by the start of their window.
    for (const char* box : {"dd", "zt", "ry"})
        w.findChild<QCheckBox*>(box)->setChecked(false);
    RunAssessment(w, false);
    EXPECT_EQ(grid.model()->rowCount(), 8);
    // Unordered rows show the line's window as its start and end joined by a separator.
    EXPECT_EQ(Column(grid, 5).front(), QStringLiteral("2024-05-01 08:00:00逞2024-05-01 12:00:00"));
    Pick(w, "xl", "Combo2", "A");
    TimeFilter(w, {day1, {8, 30}}, {day1, {23, 59}});
    // A start from 08:30 keeps only P2, whose window opens at 09:00, on both stops of route A.
    EXPECT_EQ(query(7), (QStringList{"灌돕", OnTime}));
    EXPECT_EQ(Column(grid, 5).front(), QStringLiteral("2024-05-01 09:00:00逞2024-05-01 10:00:00"));
    TimeFilter(w, {day1, {8, 0}}, {day1, {8, 0}});
    // A time of exactly 08:00 matches P1's window start, giving its two stops.
    EXPECT_EQ(query(3), (QStringList{"정문", "창고"}));
    Pick(w, "xl", "Combo2", "B");
    // No plan uses route B, so the query finds nothing.
    EXPECT_TRUE(query(3).isEmpty());
}

TEST(AssessmentWindow, RunsClearTheFilterUnlessTheyEndWithAMessage)
{
    AssessmentWindowFixture f;
    AssessmentWindow w;
    w.show();
    RunAssessment(w);
    Pick(w, "dd", "Combo3", "창고");
    Button(w, 2)->trigger();
    ASSERT_EQ(w.grid()->model()->rowCount(), 4);

    f.Plan("03", "P3");
    f.Line("03", "없는노선", "10:00:00");
    RunAssessment(w);
    // A line on a route without stops ends the run with a notice and leaves the filtered grid as
    // it was.
    EXPECT_EQ(f.env.messages().texts(), QStringList{RouteWithoutStopsText});
    EXPECT_EQ(Column(*w.grid(), 3), (QStringList{"창고", "창고", "창고", "창고"}));

    // A plan left without lines ends the next run too; without it the run ends normally.
    f.db->exec("DELETE FROM gtjhxl WHERE bh = '03'");
    RunAssessment(w);
    EXPECT_EQ(f.env.messages().texts().last(), PlanWithoutLinesText);
    EXPECT_EQ(w.grid()->model()->rowCount(), 4);
    f.db->exec("DELETE FROM gtjhsz WHERE bh = '03'");
    RunAssessment(w);
    // Once the plan is gone no new notice is shown, and the run clears the place filter, so all
    // eight rows return.
    EXPECT_EQ(f.env.messages().texts().size(), 2);
    EXPECT_EQ(w.grid()->model()->rowCount(), 8);
    EXPECT_EQ(Column(*w.grid(), 1).mid(3, 2), (QStringList{"P1", "P2"})); // in the order written
}

TEST(AssessmentWindow, ADoubleClickSortsTheGridAndPrintAndExportFollow)
{
    AssessmentWindowFixture f;
    AssessmentWindow w;
    w.show();
    RunAssessment(w);
    QTableView& grid = *w.grid();
    DoubleClick(grid, 0, 5);
    // Double-clicking a cell of column 5 sorts the rows by that column in ascending order.
    EXPECT_EQ(Column(grid, 5), (QStringList{"2024-05-01 08:00:00", "2024-05-01 08:10:00", "2024-05-01 09:00:00",
                                            "2024-05-01 09:10:00", "2024-05-02 08:00:00", "2024-05-02 08:10:00",
                                            "2024-05-02 09:00:00", "2024-05-02 09:10:00"}));
    DoubleClick(grid, 0, 3);
    EXPECT_EQ(Column(grid, 3).mid(3, 2), (QStringList{"정문", "창고"}));

    Button(w, 3)->trigger();
    EXPECT_EQ(f.printedLayout, QStringLiteral("DReJhkh"));
    EXPECT_EQ(f.printed.columns, Captions);
    // Every printed column must exist in the report layout.
    EXPECT_TRUE(platform::MissingReportColumns(AssessmentReport(), f.printed.columns).isEmpty());
    for (int c : {1, 3, 5})
        EXPECT_EQ(f.PrintedColumn(c), Column(grid, c)) << c;

    Pick(w, "zt", "Combo1", OnTime);
    Button(w, 2)->trigger();
    Button(w, 4)->trigger();
    ASSERT_EQ(f.exported.size(), 1);
    const QStringList sheet = SheetStrings(f.exported.front());
    EXPECT_EQ(sheet.mid(0, 9), Captions);
    // Export follows the on-time filter, so no missed row reaches the sheet.
    EXPECT_FALSE(sheet.contains(Missed));
    // The planned and actual times are dates; the reader number keeps its zeros as text.
    const SheetCells book(f.exported.front());
    EXPECT_EQ(book.columnKinds('F'), (QStringList{"datetime", "datetime"}));
    EXPECT_EQ(book.columnKinds('G'), (QStringList{"datetime", "datetime"}));
    EXPECT_EQ(book.columnKinds('A'), (QStringList{"text", "text"}));
}

TEST(AssessmentWindow, DeleteRemovesTheRowsShownAndEveryOpeningStartsUnfiltered)
{
    AssessmentWindowFixture f;
    {
        AssessmentWindow w;
        w.show();
        RunAssessment(w);
        Pick(w, "zt", "Combo1", Missed);
        Button(w, 2)->trigger();
        ASSERT_EQ(w.grid()->model()->rowCount(), 6);
        // Delete removes only the six missed rows shown, leaving the two on-time results in the
        // table.
        Button(w, 5)->trigger();
        EXPECT_EQ(w.grid()->model()->rowCount(), 1);
        EXPECT_EQ(f.Results("khzt"), (QStringList{OnTime, OnTime}));
        Button(w, 6)->trigger();
        EXPECT_FALSE(w.isVisible());
    }
    AssessmentWindow again;
    again.show();
    // A new window lists the stored results without the earlier filter, and delete with no filter
    // then removes all of them.
    EXPECT_EQ(Column(*again.grid(), 7), (QStringList{OnTime, OnTime}));
    Button(again, 5)->trigger();
    EXPECT_TRUE(f.Results().isEmpty());
}
