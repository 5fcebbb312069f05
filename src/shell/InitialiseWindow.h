#pragma once

#include "platform/FixedDialog.h"

#include <vector>

class QCheckBox;
class QPushButton;

// "최기화": empties the chosen groups of tables.
class InitialiseWindow : public platform::FixedDialog {
    Q_OBJECT
public:
    explicit InitialiseWindow(QWidget* parent);

private:
    void SelectAll();  // Command3
    void Initialise(); // Command1

    std::vector<QCheckBox*> m_boxes; // Check1 ... Check12
    QPushButton* m_selectAll = nullptr;
    bool m_allSelected = false;
};
