#pragma once

#include "platform/MessageBox.h"

#include <QTableView>

namespace platform {

// The grid of the editable lists. A toolbar click does not take the focus
// from an open cell editor, so commands that read the table first commit the
// cell being edited. An edit its model refuses is told in a notice.
class GridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    void setModel(QAbstractItemModel* model) override;

    // Writes and closes the open cell editor, if any.
    void commitPendingEdit();

    // The title of the refusal notice (InfoTitle unless set).
    void setNoticeTitle(const QString& title) { m_noticeTitle = title; }

private:
    void tellRefusal(const QString& message);

    QString m_noticeTitle = InfoTitle;
};

} // namespace platform
