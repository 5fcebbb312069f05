/*
 * A table view that fits its columns through ColumnFit and reports double-clicks on cells and on
 * headings as a column number. It shows an EditableTableModel's refused edits in a message box.
 */
#include "platform/GridView.h"

#include "platform/EditableTableModel.h"
#include "platform/MessageBox.h"

#include <QHeaderView>

namespace platform {

GridView::GridView(QWidget* parent)
    : QTableView(parent)
    , m_columns(new ColumnFit(this))
{
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit columnDoubleClicked(index.column()); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &GridView::columnDoubleClicked);
}

void GridView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_columns->ModelChanged();
    // UniqueConnection keeps a model that is set twice from showing each refusal twice.
    if (auto* editable = qobject_cast<EditableTableModel*>(model))
        connect(editable, &EditableTableModel::editRefused, this, &GridView::tellRefusal, Qt::UniqueConnection);
}

void GridView::commitPendingEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The editor's value is written to the model before the editor closes, so an edit still
        // open is not lost.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::tellRefusal(const QString& message)
{
    ShowMessage(this, message, m_noticeTitle, MsgIcon::Information);
}

} // namespace platform
