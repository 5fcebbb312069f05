#pragma once

#include "registration/RegistrationLog.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QStringList>

namespace registration {

// The log list of a registration window. A run adds hundreds of thousands of
// lines; they are held back and shown in chunks (at most every 50 ms and at
// the end of the run), so the list costs little per record.
class LogListModel : public QAbstractListModel, public RegistrationLog {
    Q_OBJECT
public:
    explicit LogListModel(QObject* parent = nullptr);

    void clear() override;
    void add(const QStringList& lines) override;
    // Shows every line held back.
    void flush();

    // The line that takes the most room (by character cells) since the last
    // clear: the list is made wide enough for it.
    const QString& widestLine() const { return m_widest; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_lines;
    QStringList m_pending;
    QElapsedTimer m_sinceFlush;
    QString m_widest;
    int m_widestCells = 0;
};

} // namespace registration
