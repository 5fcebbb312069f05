#pragma once

#include "platform/GrowingDialog.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class ColumnFit;
}

namespace displayplans {

// The display reader's plans: the plans in a tree, the lines of the chosen
// plan in a grid, and the plan, plan-line and details dialogs opened from
// here. The dialogs write the tables; this window reloads when one closes.
class DisplayPlansWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit DisplayPlansWindow(QWidget* parent = nullptr);

private:
    void Activate(); // Form_Activate: reload, and select the current plan's node again
    void LoadPlanTree();
    void LoadGrid();
    void NodeClick(QTreeWidgetItem* node);
    void AddPlan();     // Command1
    void ModifyPlan();  // Command2
    void DeletePlan();  // Command3
    void AddLine();     // Command4
    void ModifyLine();  // Command5
    void DeleteLine();  // Command6
    void ShowDetails(); // Command7
    void OpenDialog(const QString& window, const QString& handOverText);

    // The number part of the selected node's key; "" unless a plan node is selected.
    QString SelectedPlanNumber() const;
    bool GridListsLine() const;
    QString CurrentLineCell(int column) const;

    QString m_currentPlanNumber; // CurrentPlanNumber
    QString m_currentNodeKey;    // CurrentNodeKey

    QTreeWidget* m_tree = nullptr;  // TreeView1
    QLineEdit* m_number = nullptr;  // Text1
    QLineEdit* m_name = nullptr;    // Text2
    QLineEdit* m_minutes = nullptr; // Text3
    QTableWidget* m_grid = nullptr; // MSHFlexGrid1
    platform::ColumnFit* m_columns = nullptr;
    QPushButton* m_addPlan = nullptr;
};

} // namespace displayplans
