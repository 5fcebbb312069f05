#pragma once

#include "platform/GrowingDialog.h"

class QTableWidget;

namespace platform {
class ColumnFit;
}

namespace displayplans {

// The display reader's event list: the read-only grid MSHFlexGrid1 of the
// series' events and the buttons add, modify, delete, print and cancel. The
// dialog DisplayEventDialog adds and renames; this window deletes and renumbers.
class DisplayEventsWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit DisplayEventsWindow(QWidget* parent = nullptr);

    void LoadGrid();
    void AddEvent();    // Command1
    void ModifyEvent(); // Command2
    void DeleteEvent(); // Command3
    void PrintReport(); // Command4

private:
    // The grid's text of a column of the current row, trimmed.
    QString CurrentText(int column) const;
    QString FirstNumber() const;
    void OpenDialog(const QString& mode);

    QTableWidget* m_grid = nullptr;
    platform::ColumnFit* m_columns = nullptr;
    int m_listed = 0; // events in the list
};

} // namespace displayplans
