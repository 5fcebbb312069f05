#pragma once

#include "platform/FixedDialog.h"

class QLineEdit;

namespace displayplans {

// "藤속훙逃": adds the display reader's persons one after another; the
// number box takes up to four digits and is padded with zeros when it is left.
class DisplayPersonDialog : public platform::FixedDialog {
    Q_OBJECT
public:
    explicit DisplayPersonDialog(QWidget* parent = nullptr);

    void Add();      // Command1
    void PadNumber(); // Text1 left

private:
    void ClearBoxes();

    QLineEdit* m_number = nullptr;  // Text1
    QLineEdit* m_name = nullptr;    // Text2
    QLineEdit* m_contact = nullptr; // Text3
    QLineEdit* m_address = nullptr; // Text4
};

} // namespace displayplans
