#pragma once

#include "platform/FixedDialog.h"

#include <vector>

class QCheckBox;
class QRadioButton;

// "설비선택": chooses the stored device series among the contact, RFID and
// Gorse readers.
class SeriesChooser : public platform::FixedDialog {
    Q_OBJECT
public:
    // parent: the main window, whose device-model panel preselects an option
    // and whose picture follows the choice.
    explicit SeriesChooser(QWidget* parent);

private:
    void Confirm(); // Command2

    std::vector<QRadioButton*> m_options; // in SeriesChoice::Options() order
    QCheckBox* m_showAgain = nullptr;     // Check1
};
