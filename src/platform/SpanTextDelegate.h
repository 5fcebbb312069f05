#pragma once

#include <QRect>
#include <QStyledItemDelegate>

class QTableView;

namespace platform {

// Where the text of a merged cell stands: at the top of the part of the span
// that is in view, one line high, so a span taller than the view still shows
// its text on every screen. Empty when no part of the span is in view.
QRect SpanTextRect(const QRect& span, const QRect& viewport, int lineHeight);

// Draws a grid's merged cells with their text at SpanTextRect; other cells
// as the standard delegate does. Installs itself on the grid.
class SpanTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpanTextDelegate(QTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTableView* m_view;
};

} // namespace platform
