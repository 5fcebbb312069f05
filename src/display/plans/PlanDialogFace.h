#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace displayplans {

// The face the plan and plan-line dialogs share: their frame on the left; on
// the right OK (Command1), cancel (Command2, which closes without writing)
// and a note in red. Returns the OK button for the dialog to connect.
QPushButton* LayOutPlanDialog(QDialog* dialog, QWidget* frame, const QString& okCaption,
                              const QString& cancelCaption, const QString& note);

// The buttons under the boxes of the person and event dialogs: OK (Command1)
// and cancel (Command2, which closes without writing) at the right of a row
// for the dialog to lay out. Enter presses neither; they act on a click.
struct EntryDialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
EntryDialogButtons MakeEntryDialogButtons(QDialog* dialog, const QString& okCaption, const QString& cancelCaption);

} // namespace displayplans
