#pragma once

#include "display/plans/DisplayPlanHandOver.h"
#include "platform/FixedDialog.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QTimeEdit;

namespace displayplans {

// Adds a line to a display-reader plan or changes one: a route of the
// current series and its daily start and end; the mode comes in HandOverText.
class DisplayPlanLineDialog : public platform::FixedDialog {
    Q_OBJECT
public:
    explicit DisplayPlanLineDialog(QWidget* parent = nullptr);

private:
    void LoadRoutesAndLine();
    void Confirm(); // Command1

    // None when HandOverText was not a mode this dialog knows: nothing is written.
    std::optional<PlanLineDialogMode> m_mode;
    QLineEdit* m_number = nullptr; // Text1
    QComboBox* m_route = nullptr;  // Combo1
    QTimeEdit* m_start = nullptr;  // DTPicker1
    QTimeEdit* m_end = nullptr;    // DTPicker2
};

} // namespace displayplans
