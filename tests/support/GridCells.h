#pragma once

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QTest>

// What a grid's cells show, as the eye would judge it.

// The room the item delegate leaves beside a cell's text: a margin on each
// side and the grid line.
inline int CellPaddingOf(const QTableView& view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
}

// Whether a cell's column holds its whole text in the grid's font (no "…").
inline bool ShowsWhole(const QTableView& view, int row, int column)
{
    const QString text = view.model()->index(row, column).data().toString();
    const qreal needed = QFontMetricsF(view.font()).horizontalAdvance(text) + CellPaddingOf(view);
    return view.columnWidth(column) >= needed;
}

// The user drags the right edge of a column's heading by `dx` pixels.
inline void DragColumnEdge(QTableView& view, int column, int dx)
{
    QHeaderView* header = view.horizontalHeader();
    QWidget* target = header->viewport();
    const QPointF from(header->sectionViewportPosition(column) + header->sectionSize(column) - 1, header->height() / 2);
    const QPointF to = from + QPointF(dx, 0);
    const auto send = [target](QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The user double-clicks a column's heading.
inline void DoubleClickHeading(QTableView& view, int column)
{
    QHeaderView* header = view.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
}
