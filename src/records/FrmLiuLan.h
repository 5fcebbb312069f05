#pragma once

#include "link/TransferControl.h"
#include "platform/FixedDialog.h"

#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QToolBar;
class QToolButton;

namespace platform {
class BusyPanel;
class SerialPort;
}
namespace readerlink {
class FrameRecordTransfer;
class StreamDownload;
}

namespace records {

class CounterLabel;

// What one download handed to the records window: the reader number and the
// record lines, in the order they came.
struct DownloadedRecords {
    QString readerNumber;
    QStringList lines;
};

// "순찰기록", the records window, as far as the downloads reach it: the
// download key, the close key, the busy panel with its counter, and the
// window's own serial port. Storing the records as tour records is not part
// of it yet: what a download hands over is kept and listed.
class FrmLiuLan : public platform::FixedDialog {
    Q_OBJECT
public:
    // port: the window's serial port (MSComm1); none makes the real device.
    explicit FrmLiuLan(QWidget* parent = nullptr, std::unique_ptr<platform::SerialPort> port = nullptr);
    ~FrmLiuLan() override;

    platform::SerialPort& port() { return *m_port; }
    // Every download handed over since the window opened, oldest first.
    const QList<DownloadedRecords>& downloads() const { return m_downloads; }

    // The toolbar's command for a key ("a" download, "g" close).
    void RunKey(const QString& key);

    // The end step of the stream download: RecLines slot 0 and slots 1 to CommCount.
    void SaveFromStream();
    // The end step of the display reader's download: the reader number
    // (FrameRecords position 0) and every position that received a record.
    void SaveFromFrames();

private:
    void Download();
    void StartStreamDownload();
    void StartFrameDownload();
    void FramesWithoutRecords();
    void PollDownload();
    void CloseForm();
    void ShowBusy(bool shown);
    void SetDownloadEnabled(bool enabled);
    void KeepRecords(const QString& readerNumber, const QStringList& lines);

    std::unique_ptr<platform::SerialPort> m_port; // MSComm1
    // The record count of the window's downloads (the stream's and the
    // display reader's; the series decides which one runs).
    int m_commCount = 0;
    readerlink::StreamDownload* m_stream = nullptr;
    readerlink::FrameRecordTransfer* m_frames = nullptr;
    readerlink::TransferControl m_polled;
    bool m_closeRequested = false;
    QList<DownloadedRecords> m_downloads;

    QToolBar* m_toolbar = nullptr;    // Toolbar1
    QListWidget* m_records = nullptr;
    platform::BusyPanel* m_busy = nullptr; // Frame2
    QLabel* m_busyText = nullptr;     // Label2
    QLabel* m_counter = nullptr;      // Label3
    std::unique_ptr<CounterLabel> m_progress;
};

} // namespace records
