#pragma once

#include "display/plans/DisplayPlanHandOver.h"
#include "platform/FixedDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace displayplans {

// Adds a display-reader plan under the lowest free number, or changes the
// name and advance-warning minutes of one; the mode comes in HandOverText.
class DisplayPlanDialog : public platform::FixedDialog {
    Q_OBJECT
public:
    explicit DisplayPlanDialog(QWidget* parent = nullptr);

private:
    void Confirm(); // Command1

    // None when HandOverText was not a mode this dialog knows: nothing is written.
    std::optional<PlanDialogMode> m_mode;
    QLineEdit* m_number = nullptr;  // Text1
    QLineEdit* m_name = nullptr;    // Text2
    QLineEdit* m_minutes = nullptr; // Text3
};

} // namespace displayplans
