#pragma once

#include "platform/GridView.h"

#include <QVariant>

#include <memory>

namespace platform {

class Database;
class EditableTableModel;
struct GridSource;

// A grid whose editable list is read anew at every reload: each list gets a
// model of its own, the id column is hidden, the first row is made current,
// and the id of the current row is kept.
class ListGrid : public GridView {
    Q_OBJECT
public:
    using GridView::GridView;

    // Shows the list of `source`, read from `db`, in place of the last one,
    // its columns starting at the designed widths.
    void ShowList(const std::shared_ptr<Database>& db, const GridSource& source, ColumnStarts starts = {});

    EditableTableModel* list() const { return m_list; }
    QVariant currentId() const { return m_currentId; }

private:
    EditableTableModel* m_list = nullptr;
    QVariant m_currentId;
};

} // namespace platform
