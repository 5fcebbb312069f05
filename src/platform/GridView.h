#pragma once

#include "platform/ColumnFit.h"
#include "platform/MessageBox.h"

#include <QTableView>

namespace platform {

// The program's grids. Their columns start at their designed widths and grow
// to show what they hold (ColumnFit). A toolbar click does not take the focus
// from an open cell editor, so commands that read the table first commit the
// cell being edited. An edit its model refuses is told in a notice. A
// double-click on a column's heading counts as one on a cell of the column.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The designed column widths (twips); the columns then fit what they hold.
    void SetColumnStarts(ColumnStarts starts) { m_columns->SetStarts(std::move(starts)); }
    ColumnFit& columns() { return *m_columns; }

    // Writes and closes the open cell editor, if any.
    void commitPendingEdit();

    // The title of the refusal notice (InfoTitle unless set).
    void setNoticeTitle(const QString& title) { m_noticeTitle = title; }

signals:
    // A double-click on a cell of the column or on its heading.
    void columnDoubleClicked(int column);

private:
    void tellRefusal(const QString& message);

    QString m_noticeTitle = InfoTitle;
    ColumnFit* m_columns;
};

} // namespace platform
