#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace displayplans {

// The face the plan and plan-line dialogs share: their frame on the left; on
// the right OK (Command1), cancel (Command2, which closes without writing)
// and a note in red. Returns the OK button for the dialog to connect.
QPushButton* LayOutPlanDialog(QDialog* dialog, QWidget* frame, const QString& okCaption,
                              const QString& cancelCaption, const QString& note);

} // namespace displayplans
