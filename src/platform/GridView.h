#pragma once

#include <QTableView>

namespace platform {

// The grid of the editable lists. A toolbar click does not take the focus
// from an open cell editor, so commands that read the table first commit the
// cell being edited.
class GridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Writes and closes the open cell editor, if any.
    void commitPendingEdit();
};

} // namespace platform
