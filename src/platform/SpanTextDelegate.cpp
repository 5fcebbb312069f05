#include "platform/SpanTextDelegate.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace platform {

QRect SpanTextRect(const QRect& span, const QRect& viewport, int lineHeight)
{
    const QRect shown = span & viewport;
    if (shown.isEmpty())
        return {};
    return QRect(span.left(), shown.top(), span.width(), std::min(lineHeight, shown.height()));
}

SpanTextDelegate::SpanTextDelegate(QTableView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
    view->setItemDelegate(this);
    // A scroll moves the drawn cells on screen; a span's text must move back
    // to the top of what shows of it.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view->viewport(), qOverload<>(&QWidget::update));
}

void SpanTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_view->rowSpan(index.row(), index.column()) <= 1) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The background over the whole span, the text over the line in view.
    QStyleOptionViewItem background = cell;
    background.text.clear();
    background.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionViewItem text = cell;
    text.rect = SpanTextRect(cell.rect, m_view->viewport()->rect(), m_view->rowHeight(index.row()));
    if (text.rect.isEmpty())
        return;
    text.state &= ~QStyle::State_HasFocus;
    text.displayAlignment = (cell.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

} // namespace platform
