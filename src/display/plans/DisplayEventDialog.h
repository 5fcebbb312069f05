#pragma once

#include "display/plans/EventDialogMode.h"
#include "platform/FixedDialog.h"

class QLineEdit;

namespace displayplans {

// The event dialog, in the mode the list left in HandOverText: in add mode it
// adds events one after another, numbered on; in modify mode it renames one
// event and closes. The number box is never editable.
class DisplayEventDialog : public platform::FixedDialog {
    Q_OBJECT
public:
    explicit DisplayEventDialog(QWidget* parent = nullptr);

    const EventDialogMode& mode() const { return m_mode; }
    void Save(); // Command1

private:
    EventDialogMode m_mode;
    QLineEdit* m_number = nullptr; // Text1
    QLineEdit* m_name = nullptr;   // Text2
};

} // namespace displayplans
