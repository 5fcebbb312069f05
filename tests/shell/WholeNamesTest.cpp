// Every route chooser and filter list with names of twenty Korean characters,
// two of them differing only at the end: at the window's first size each
// name, chosen, shows whole in the list's field or whole in its tooltip; the
// routes window's stop grid shows every one of its columns.

#include "checks/OrderedCheckWindow.h"
#include "display/assessment/AssessmentWindow.h"
#include "plans/MultiDayPlansWindow.h"
#include "plans/PlanWindow.h"
#include "plans/RoutesWindow.h"
#include "platform/GridView.h"
#include "program/ProgramState.h"
#include "program/Roles.h"
#include "support/ShownText.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Two names of twenty characters for each kind of list; the test asserts their length before any
// window opens.
const QStringList Routes = {QStringLiteral("본관오전정기순찰노선외곽경비동측구역앞쪽"),
                            QStringLiteral("본관오전정기순찰노선외곽경비동측구역뒤쪽")};
const QStringList Places = {QStringLiteral("본관일층동쪽출입구앞주차장지하일층입구옆"),
                            QStringLiteral("본관일층서쪽출입구앞주차장지하이층입구옆")};
const QStringList People = {QStringLiteral("김철수경비대장야간근무조일층담당자님들과"),
                            QStringLiteral("이영희경비대장야간근무조이층담당자님들과")};

// Fills a database under one series: each route gets every place as a stop, then places and people
// get card numbers. Program state is set first, and the database is opened only after the rows are
// in.
struct Site {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    explicit Site(const QString& series)
    {
        program::Program().CurrentSeries = series;
        program::Program().UserRole = program::Roles::Top;
        program::Program().OrderedCheckFilter.clear();
        // Card numbers run on across places and people so that none repeats: the places take 1 and
        // 2, the people 3 and 4.
        int card = 1;
        for (const QString& route : Routes) {
            db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)", {route, series});
            // The stop order restarts at 1 for each route.
            int order = 1;
            for (const QString& place : Places)
                db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, 8, ?, ?)",
                         {route, place, order++, series});
        }
        for (const QString& place : Places)
            db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES (?, ?, ?)", {card++, place, series});
        for (const QString& person : People)
            db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES (?, ?, ?)", {card++, person, series});
        program::OpenDatabase();
    }
};

// The tooltip the chooser shows where the pointer rests on it.
QString TooltipOf(QComboBox& chooser)
{
    // ShowToolTip points at the centre of the chooser; an empty result means no tooltip came up,
    // which fails the comparison for any non-empty name.
    ShowToolTip(chooser, chooser.rect().center());
    if (!QToolTip::isVisible())
        return {};
    const QString text = QToolTip::text();
    // The tooltip is hidden, and the test waits until it is gone, so that the next entry is not
    // judged by this one's tooltip.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    return text;
}

// One window to check: the series it runs in, the object names of its combo boxes, and how to
// build it.
struct ChooserWindow {
    const char* name;
    QString series;
    QStringList lists; // object names
    std::function<std::unique_ptr<QWidget>()> open;
};

} // namespace

// Each window opens at its first size, in a fresh Site for its series, and every entry of each
// listed chooser is chosen in turn.
TEST(WholeNames, EveryChosenNameShowsWholeInItsListOrItsTooltip)
{
    for (const QStringList& names : {Routes, Places, People})
        for (const QString& name : names)
            ASSERT_EQ(name.size(), 20);
    const QString thorn = QStringLiteral("Thorn시리즈");
    const ChooserWindow windows[] = {
        {"routes", "0", {"Combo1"}, [] { return std::make_unique<plans::RoutesWindow>(); }},
        {"ordered plans", "0", {"Combo1"},
         [] { return std::make_unique<plans::PlanWindow>(plans::PlanKind::Ordered); }},
        {"unordered plans", "0", {"Combo1"},
         [] { return std::make_unique<plans::PlanWindow>(plans::PlanKind::Unordered); }},
        {"multi-day plans", "0", {"Combo2"}, [] { return std::make_unique<plans::MultiDayPlansWindow>(); }},
        {"ordered check", "0", {"DataCombo1", "DataCombo2", "DataCombo3", "Combo1"},
         [] { return std::make_unique<checks::OrderedCheckWindow>(); }},
        {"assessment", thorn, {"Combo2", "Combo3", "Combo4", "Combo1"},
         [] { return std::make_unique<displayassessment::AssessmentWindow>(); }},
    };
    for (const ChooserWindow& window : windows) {
        SCOPED_TRACE(window.name);
        Site site(window.series);
        const std::unique_ptr<QWidget> w = window.open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        for (const QString& name : window.lists) {
            SCOPED_TRACE(name.toStdString());
            auto* list = w->findChild<QComboBox*>(name);
            ASSERT_NE(list, nullptr);
            list->setEnabled(true); // as its tick box makes it
            ASSERT_GT(list->count(), 0);
            for (int entry = 0; entry < list->count(); ++entry) {
                list->setCurrentIndex(entry);
                const QString text = list->currentText();
                // Passes when the field fits the whole text or, failing that, when the tooltip
                // shows the same text.
                EXPECT_TRUE(FieldHoldsWhole(*list, text) || TooltipOf(*list) == text) << text.toStdString();
            }
        }
        // 노선선택's stop grid shows every column, the order too.
        if (auto* stops = w->findChild<platform::GridView*>("DataGrid1"); stops && window.name == std::string("routes")) {
            // Pending layout requests are handled and the event loop runs once, so that the grid's
            // columns have their final widths before they are measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QTest::qWait(0);
            // A scroll bar maximum of 0 means nothing lies beyond the viewport.
            EXPECT_EQ(stops->horizontalScrollBar()->maximum(), 0);
            for (int column = 0; column < stops->model()->columnCount(); ++column) {
                if (stops->isColumnHidden(column))
                    continue;
                // Each shown column must start inside the viewport and end by its right edge.
                const int left = stops->columnViewportPosition(column);
                EXPECT_GE(left, 0) << column;
                EXPECT_LE(left + stops->columnWidth(column), stops->viewport()->width()) << column;
                // Its heading stays whole.
                EXPECT_GE(stops->columnWidth(column), stops->horizontalHeader()->sectionSizeHint(column)) << column;
            }
        }
    }
}

// An enlarged check or assessment window gives its filter lists the room:
// then every name shows whole in them.
TEST(WholeNames, AnEnlargedResultWindowShowsItsFilterNamesWhole)
{
    const ChooserWindow windows[] = {
        {"ordered check", "0", {"DataCombo1", "DataCombo2", "DataCombo3"},
         [] { return std::make_unique<checks::OrderedCheckWindow>(); }},
        {"assessment", QStringLiteral("Thorn시리즈"), {"Combo2", "Combo3", "Combo4"},
         [] { return std::make_unique<displayassessment::AssessmentWindow>(); }},
    };
    for (const ChooserWindow& window : windows) {
        SCOPED_TRACE(window.name);
        Site site(window.series);
        const std::unique_ptr<QWidget> w = window.open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Widened to 1600 pixels with the height kept; the zero wait lets the layout hand out the
        // new room.
        w->resize(1600, w->height());
        QTest::qWait(0);
        // The right edge of the previous list, 0 before the first, so each list must start to the
        // right of the one before it; the last edge must not pass Frame2's width.
        int right = 0;
        for (const QString& name : window.lists) {
            auto* list = w->findChild<QComboBox*>(name);
            ASSERT_NE(list, nullptr);
            EXPECT_GT(list->x(), right) << name.toStdString(); // beside one another, in their order
            right = list->geometry().right();
            for (int entry = 0; entry < list->count(); ++entry) {
                list->setCurrentIndex(entry);
                EXPECT_TRUE(FieldHoldsWhole(*list, list->currentText())) << name.toStdString() << " " << entry;
            }
        }
        EXPECT_LE(right, w->findChild<QWidget*>("Frame2")->width());
    }
}
