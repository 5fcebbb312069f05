#pragma once

#include "display/device/ArchiveBuilder.h"
#include "platform/GrowingDialog.h"
#include "platform/SerialPort.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace platform {
class BusyPanel;
}

namespace displaydevice {

class ArchiveSession;

// "苟潼도갭": the user ticks plans and persons, sees the places of the ticked
// plans and the events of the series, and uploads them to the display
// reader as an archive on the window's own port.
class ArchiveWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    // port: the window's serial port; none opens the real device.
    explicit ArchiveWindow(QWidget* parent, std::unique_ptr<platform::SerialPort> port = nullptr);
    ~ArchiveWindow() override;

private:
    void LoadArchiveLists();
    void RefreshPlaces();          // List1_Click
    void TickAll(QListWidget* list, bool ticked);
    void StartUpload();            // Command1
    void BuildAndSendArchives(const QList<ArchiveItem>& plans, const QList<ArchiveItem>& persons);
    void EndSession();             // Command2
    void UploadEnded(const QString& notice);

    std::unique_ptr<platform::SerialPort> m_port;
    // Talks to the reader on m_port; goes before the port does.
    std::unique_ptr<ArchiveSession> m_session;
    QListWidget* m_plans = nullptr;    // List1
    QTableWidget* m_places = nullptr;  // DataGrid1
    QListWidget* m_persons = nullptr;  // List3
    QTableWidget* m_events = nullptr;  // DataGrid2
    QLabel* m_planCount = nullptr;     // Label5
    QLabel* m_placeCount = nullptr;    // Label6
    QLabel* m_personCount = nullptr;   // Label7
    QLabel* m_eventCount = nullptr;    // Label8
    QPushButton* m_start = nullptr;    // Command1
    platform::BusyPanel* m_busy = nullptr; // Frame3
};

} // namespace displaydevice
