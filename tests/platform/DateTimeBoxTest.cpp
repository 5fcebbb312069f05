/*
 * Tests the date, time and date-time boxes made by NewDateBox, NewTimeBox and NewDateTimeBox. The
 * first test places each box in a window at a width that may be too narrow and expects the box to
 * show all of its text, pushing the labels on its row to the right while leaving other rows alone.
 * The second test clicks inside a section and expects typed digits to replace that section. Both
 * reach the box's inner QLineEdit, and PointAt scans its pixels to find where a click lands at a
 * given cursor position.
 */
#include "platform/DateTimeBox.h"
#include "support/QtPrinters.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The box shows its text in a child QLineEdit; findChild returns the first one found.
QLineEdit* TextOf(QDateTimeEdit* box)
{
    return box->findChild<QLineEdit*>();
}

// A point inside the box's text where a click puts the cursor at position.
QPoint PointAt(QDateTimeEdit* box, int position)
{
    QLineEdit* text = TextOf(box);
    // Steps one pixel at a time along the vertical middle until cursorPositionAt reports the
    // wanted position; if no pixel gives it, the test fails and a default point is returned.
    for (int x = 0; x < text->width(); ++x)
        if (text->cursorPositionAt(QPoint(x, text->height() / 2)) == position)
            return {x, text->height() / 2};
    ADD_FAILURE() << "no point for position " << position << " in " << text->text().toStdString();
    return {};
}

} // namespace

TEST(DateTimeBox, ShowsItsWholeValueAndMovesWhatItWouldCover)
{
    struct Case {
        const char* format;
        QDateTime value;
        int width; // as a window lays it out, too narrow for some
    };
    const Case cases[] = {
        {"yyyy-M-d", QDateTime(QDate(2026, 12, 17), QTime()), 85},
        {"yyyy-MM-dd", QDateTime(QDate(2026, 12, 16), QTime()), 89},
        {"yyyy-MM-dd HH:mm:ss", QDateTime(QDate(2026, 12, 17), QTime(23, 59, 58)), 100},
        {"HH:mm:ss", QDateTime(QDate(2000, 1, 1), QTime(23, 59, 58)), 60},
        {"mm", QDateTime(QDate(2000, 1, 1), QTime(0, 30)), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QWidget window;
        window.resize(700, 100);
        QDateTimeEdit* box = nullptr;
        const QString format = QString::fromLatin1(c.format);
        // No 'H' means a date box, 'H' without 'y' a time box, both a date-time box; "mm" has no
        // 'H', so it gets a date box.
        if (!format.contains(QLatin1Char('H')))
            box = NewDateBox(QStringLiteral("box"), format, &window);
        else if (!format.contains(QLatin1Char('y')))
            box = NewTimeBox(QStringLiteral("box"), format, &window);
        else
            box = NewDateTimeBox(QStringLiteral("box"), format, &window);
        box->setDateTime(c.value);
        box->setGeometry(10, 20, c.width, 22);
        // Right beside it, as the layouts put labels and further boxes; and a
        // control on another row that nothing concerns.
        auto* beside = new QLabel(QStringLiteral("까지"), &window);
        beside->setGeometry(10 + c.width + 2, 22, 40, 18);
        auto* next = new QLabel(QStringLiteral("다음"), &window);
        next->setGeometry(10 + c.width + 44, 22, 40, 18);
        auto* below = new QLabel(QStringLiteral("아래"), &window);
        below->setGeometry(30, 60, 40, 18);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QLineEdit* text = TextOf(box);
        // The text field must be at least as wide as the full text's advance, so nothing is
        // clipped.
        EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text())) << text->text().toStdString();
        // The box keeps its place, the label beside it and the next one are moved past its right
        // edge in order, and the label on the other row stays put.
        EXPECT_EQ(box->geometry().topLeft(), QPoint(10, 20));
        EXPECT_GE(beside->x(), box->geometry().right() + 1);
        EXPECT_GE(next->x(), beside->geometry().right() + 1);
        EXPECT_EQ(below->pos(), QPoint(30, 60));
    }
}

TEST(DateTimeBox, OneClickChoosesThePartThatTypedDigitsReplace)
{
    QWidget window;
    window.resize(400, 100);
    QDateEdit* day = NewDateBox(QStringLiteral("day"), QStringLiteral("yyyy-M-d"), &window);
    day->setDate(QDate(2026, 12, 17));
    day->setGeometry(10, 10, 120, 24);
    QTimeEdit* time = NewTimeBox(QStringLiteral("time"), QStringLiteral("HH:mm:ss"), &window);
    time->setTime(QTime(8, 0, 0));
    time->setGeometry(10, 50, 120, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Inside the month "12", then inside the year.
    QTest::mouseClick(TextOf(day), Qt::LeftButton, {}, PointAt(day, 6));
    QTest::keyClicks(day, QStringLiteral("3"));
    // Typing "3" replaced the whole month "12", and format M shows it as one digit.
    EXPECT_EQ(day->text(), QStringLiteral("2026-3-17"));
    // Position 2 lies inside the year; four typed digits replace all of it.
    QTest::mouseClick(TextOf(day), Qt::LeftButton, {}, PointAt(day, 2));
    QTest::keyClicks(day, QStringLiteral("2025"));
    EXPECT_EQ(day->text(), QStringLiteral("2025-3-17"));

    // Inside the minutes "00" of 08:00:00; the digits after them go on to the seconds.
    QTest::mouseClick(TextOf(time), Qt::LeftButton, {}, PointAt(time, 4));
    // Position 4 of "08:00:00" is inside the minutes.
    QTest::keyClicks(time, QStringLiteral("4530"));
    EXPECT_EQ(time->text(), QStringLiteral("08:45:30"));
}
