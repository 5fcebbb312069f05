#pragma once

#include <QStyledItemDelegate>

class QListView;

namespace registration {

class LogListModel;

// Shows a registration window's log lines whole: every row is as wide as the
// widest line (the model tracks it), the text is never cut with "…", and the
// list scrolls sideways where it is narrower than that line.
class LogLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Installs itself on the list and follows the log's lines.
    LogLineDelegate(QListView* list, LogListModel* log);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void fit();

    QListView* m_list;
    LogListModel* m_log;
    QString m_fitted;
    int m_width = 0;
};

} // namespace registration
