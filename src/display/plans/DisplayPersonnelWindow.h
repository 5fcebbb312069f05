#pragma once

#include "platform/GrowingDialog.h"

#include <QVariant>

#include <functional>

namespace platform {
class EditableTableModel;
class GridView;
}

namespace displayplans {

// The display reader's personnel list: a keyed toolbar over the editable grid
// DataGrid1 of the series' persons (number locked, id hidden, a cell written
// when it is left). Persons are added through DisplayPersonDialog.
class DisplayPersonnelWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit DisplayPersonnelWindow(QWidget* parent = nullptr);

    QVariant currentId() const { return m_currentId; }

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);

    void LoadGrid();
    void AddPerson();
    void DeleteCurrentRow();
    void DeleteAllRows();
    void PrintReport();
    void ExportListToExcel();
    void CloseForm();

private:
    void CommitGridRow();
    // Asks the question; on Yes runs the delete and tells a refused one. The
    // list is reloaded after either answer.
    void AskAndDelete(const QString& question, const std::function<bool()>& remove);

    QVariant m_currentId; // CurrentId
    platform::GridView* m_grid = nullptr;
    platform::EditableTableModel* m_model = nullptr;
};

} // namespace displayplans
