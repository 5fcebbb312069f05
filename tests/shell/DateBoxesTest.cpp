// The date and time boxes of every window that has them: each shows its
// whole value, covers none of the controls beside it, and a single click
// chooses the part that typed digits replace.

#include "checks/OrderedCheckWindow.h"
#include "checks/UnorderedCheckWindow.h"
#include "display/assessment/AssessmentWindow.h"
#include "display/plans/DisplayPlanLineDialog.h"
#include "plans/PlanWindow.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "program/ProgramState.h"
#include "records/RecordChartsWindow.h"
#include "records/RecordsWindow.h"
#include "support/TestEnvironment.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(DateBoxes, EveryBoxShowsItsWholeValueBesideItsNeighbours)
{
    // name marks the case in traces, series is set as the current series before make builds the
    // window, and make returns it as a plain QWidget.
    struct Window {
        const char* name;
        const char* series;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Window windows[] = {
        {"charts", "0", [] { return std::make_unique<records::RecordChartsWindow>(); }},
        {"records", "0", [] { return std::make_unique<records::RecordsWindow>(); }},
        {"ordered check", "0", [] { return std::make_unique<checks::OrderedCheckWindow>(); }},
        {"unordered check", "0", [] { return std::make_unique<checks::UnorderedCheckWindow>(); }},
        {"ordered plans", "0", [] { return std::make_unique<plans::PlanWindow>(plans::PlanKind::Ordered); }},
        {"unordered plans", "0", [] { return std::make_unique<plans::PlanWindow>(plans::PlanKind::Unordered); }},
        {"assessment", "Thorn시리즈", [] { return std::make_unique<displayassessment::AssessmentWindow>(); }},
        {"plan line", "Thorn시리즈", [] { return std::make_unique<displayplans::DisplayPlanLineDialog>(); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        TestEnvironment env;
        // Set before make runs, so the window is built under the series its case names.
        program::Program().CurrentSeries = QString::fromUtf8(w.series);
        // Two-digit months and days: the widest dates.
        platform::SetClock([] { return QDateTime(QDate(2026, 12, 17), QTime(23, 58, 59)); });
        const std::unique_ptr<QWidget> window = w.make();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        const auto boxes = window->findChildren<QDateTimeEdit*>();
        EXPECT_FALSE(boxes.isEmpty());
        for (QDateTimeEdit* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            QLineEdit* text = box->findChild<QLineEdit*>();
            // The line edit must be at least as wide as the pixel advance of its whole text, so no
            // digit is cut off.
            EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text())) << text->text().toStdString();
            // Only direct, visible siblings are compared, since only they share the box's parent
            // coordinates for geometry().
            for (QWidget* sibling : box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (sibling != box && sibling->isVisible())
                    EXPECT_FALSE(sibling->geometry().intersects(box->geometry())) << sibling->objectName().toStdString();
            // Disabled boxes take no click, so only enabled ones are clicked.
            if (box->isEnabled()) {
                // A click 8 pixels from the left edge at half the height lands on the first
                // section; a selection there is what typed digits replace.
                QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
                EXPECT_TRUE(text->hasSelectedText());
            }
        }
    }
}
