#pragma once

#include "platform/GridView.h"

#include <QVariant>

#include <optional>

namespace platform {
class EditableTableModel;
struct GridSource;
}

namespace plans {

// A grid whose editable list is read anew at every reload: each list gets a
// model of its own, the id column is hidden, the first row is made current,
// and the id of the current row is kept.
class ListGrid : public platform::GridView {
    Q_OBJECT
public:
    using platform::GridView::GridView;

    // Shows the list of `source` in place of the last one; every column
    // `columnWidth` pixels wide, or as wide as the grid makes it.
    void ShowList(const platform::GridSource& source, std::optional<int> columnWidth = std::nullopt);

    platform::EditableTableModel* list() const { return m_list; }
    QVariant currentId() const { return m_currentId; }

private:
    platform::EditableTableModel* m_list = nullptr;
    QVariant m_currentId;
};

} // namespace plans
