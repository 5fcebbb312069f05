#include "platform/ListGrid.h"

#include "platform/EditableTableModel.h"

#include <QItemSelectionModel>

namespace platform {

void ListGrid::ShowList(const std::shared_ptr<Database>& db, const GridSource& source, ColumnStarts starts)
{
    // The view makes a new selection model for each model and keeps the old
    // one: both go with the old model.
    EditableTableModel* old = m_list;
    QItemSelectionModel* oldSelection = selectionModel();
    m_list = new EditableTableModel(db, source, this);
    setModel(m_list);
    delete oldSelection;
    delete old;

    if (m_list->idColumn() >= 0)
        setColumnHidden(m_list->idColumn(), true);
    SetColumnStarts(std::move(starts));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_currentId = m_list->rowId(current.row()); });
    m_currentId = QVariant();
    if (m_list->rowCount() > 0)
        setCurrentIndex(m_list->index(0, 0));
}

} // namespace platform
