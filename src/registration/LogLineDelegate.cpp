#include "registration/LogLineDelegate.h"

#include "registration/LogListModel.h"

#include <QFontMetrics>
#include <QListView>

#include <algorithm>

namespace registration {

LogLineDelegate::LogLineDelegate(QListView* list, LogListModel* log)
    : QStyledItemDelegate(list)
    , m_list(list)
    , m_log(log)
{
    m_list->setItemDelegate(this);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_log, &QAbstractItemModel::rowsInserted, this, &LogLineDelegate::fit);
    connect(m_log, &QAbstractItemModel::modelReset, this, &LogLineDelegate::fit);
}

QSize LogLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), m_width));
    return size;
}

void LogLineDelegate::fit()
{
    // The list keeps one size for all its rows (it holds hundreds of
    // thousands); it is laid out again only when the widest line changes.
    if (m_log->widestLine() == m_fitted)
        return;
    m_fitted = m_log->widestLine();
    const QFontMetrics metrics(m_list->font());
    // The widest line is chosen by character cells; the margin covers a
    // proportional font's wider letters in a line a cell or two shorter.
    m_width = metrics.horizontalAdvance(m_fitted) + 2 * metrics.averageCharWidth();
    m_list->doItemsLayout();
}

} // namespace registration
