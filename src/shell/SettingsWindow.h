#pragma once

#include "platform/FixedDialog.h"
#include "platform/SerialPort.h"

#include <QList>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace displaydevice {
class ReaderSetupSession;
}

// "시스템설정": company name, serial port, role passwords and the feature
// switches (hidden unless the installation shows every menu); under
// "Thorn시리즈" also the display reader's set-up, which talks to the reader
// on the window's own port.
class SettingsWindow : public platform::FixedDialog {
    Q_OBJECT
public:
    // port: the window's serial port; none opens the real device.
    explicit SettingsWindow(QWidget* parent, std::unique_ptr<platform::SerialPort> port = nullptr);
    ~SettingsWindow() override;

private:
    void LoadSettings();
    void Save();       // Command1
    void CloseWindow(); // Command3
    void EndSession(); // Command9
    void DownloadFontLibrary(); // Command11
    void FontTransferEnded();
    void SetReaderKeysEnabled(bool enabled);

    std::unique_ptr<platform::SerialPort> m_port;
    // Talks to the display reader on m_port; goes before the port does.
    std::unique_ptr<displaydevice::ReaderSetupSession> m_session;
    QLineEdit* m_company = nullptr;     // Text1
    QComboBox* m_portText = nullptr;    // Combo1
    std::array<QLineEdit*, 3> m_passwords{}; // Text3, Text4, Text5
    std::array<QCheckBox*, 4> m_switches{};  // Check1 ... Check4
    QGroupBox* m_readerFrame = nullptr;  // Frame4, the display reader's set-up
    QLineEdit* m_clock = nullptr;        // Text6, the clock read
    QLineEdit* m_numberToSet = nullptr;  // Text7
    QLineEdit* m_numberRead = nullptr;   // Text8
    QLineEdit* m_recordCount = nullptr;  // Text9
    QLineEdit* m_machineLine1 = nullptr; // Text10
    QLineEdit* m_machineLine2 = nullptr; // Text11
    QRadioButton* m_simplified = nullptr; // Option1, hidden and always chosen
    QList<QPushButton*> m_readerKeys;    // Command4 ... Command11
    QProgressBar* m_progress = nullptr;  // ProgressBar1
};
