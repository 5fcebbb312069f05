#include "platform/GridView.h"

#include "platform/EditableTableModel.h"
#include "platform/MessageBox.h"

namespace platform {

GridView::GridView(QWidget* parent)
    : QTableView(parent)
    , m_columns(new ColumnFit(this))
{
}

void GridView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_columns->ModelChanged();
    if (auto* editable = qobject_cast<EditableTableModel*>(model))
        connect(editable, &EditableTableModel::editRefused, this, &GridView::tellRefusal, Qt::UniqueConnection);
}

void GridView::commitPendingEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::tellRefusal(const QString& message)
{
    ShowMessage(this, message, m_noticeTitle, MsgIcon::Information);
}

} // namespace platform
