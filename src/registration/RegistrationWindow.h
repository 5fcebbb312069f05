#pragma once

#include "link/TransferControl.h"
#include "platform/GrowingDialog.h"
#include "platform/SerialPort.h"
#include "registration/RegistrationWindowSpec.h"
#include "registration/RunTransaction.h"

#include <QStringList>
#include <QVariant>

#include <memory>

class QListView;
class QToolBar;
class QToolButton;

namespace platform {
class BusyPanel;
class ListGrid;
}
namespace readerlink {
class FrameRecordTransfer;
class ReaderNumberTransfer;
class StreamDownload;
}

namespace registration {

class LogListModel;

// The reader, checkpoint, personnel-card and event-card windows: one pattern,
// the differences in the window's row of the instance table. A keyed toolbar,
// the log list List1, the grid DataGrid1 of the series' rows (code locked, id
// hidden, a cell written when it is left) and the busy panel.
class RegistrationWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    // port: the window's serial port (MSComm1), on which the stream download
    // runs; none makes the real device.
    explicit RegistrationWindow(WindowKind kind, QWidget* parent = nullptr,
                                std::unique_ptr<platform::SerialPort> port = nullptr);
    ~RegistrationWindow() override;

    const WindowSpec& spec() const { return m_spec; }
    bool fixedListMode() const { return m_fixedList; }
    // The hidden id of the grid's current row (none before a row is current).
    QVariant currentId() const;

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);

    // What the download paths use of the window.
    void ShowBusy(bool shown);
    void SetDownloadEnabled(bool enabled);
    void LoadGrid();
    // Lets events run during a registration run; false once the close key asked to stop.
    bool PumpEvents();

    void DownloadAndRegister();
    // The stream download on the window's own port, and its end step.
    void StartStreamDownload();
    void RegisterFromStream();
    // The display reader's paths on the window's own port: the checkpoint
    // window's record download ending in RegisterFromFrames, the reader
    // window's number read ending in its registration step.
    void StartFrameDownload();
    void RegisterFromFrames();
    void RegisterDisplayReader(const QString& number);
    platform::SerialPort& port() { return *m_port; }
    void DeleteCurrentRow();
    void DeleteAllRows();
    void PrintReport();
    void ExportListToExcel();
    void CloseForm();

protected:
    void reject() override;  // Escape: the window closes only through its close key
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void EnterFixedListMode();
    void SetBusyControls(bool busy);
    void CommitGridRow();
    void AskAndDelete(const QString& question, const QString& sql, const QVariant& value);
    QToolButton* KeyButton(const QString& key) const;
    // A download or registration run: busy panel up, only the close key
    // usable; false when one runs already. EndRun closes the window when the
    // close key was pressed meanwhile.
    bool BeginRun();
    void EndRun();
    // Registers what a finished download brought, with the path's texts.
    void RegisterRecords(DownloadPath path, const QString& readerNumber, const QStringList& lines);
    // A run the database refused: nothing was registered, and the user is told.
    void TellRefusal(RunFailure failure);
    int& StreamCount();
    void FramesWithoutRecords();
    void FramesFinished();
    // Stops whatever download waits on the window's port.
    void StopPortTransfers();
    // The close key and the close event: false while a run is on the stack
    // (it has been asked to stop, and closes the window when it returns).
    bool StopForClose();

    const WindowSpec& m_spec;
    bool m_fixedList = false;
    int m_transferDepth = 0;
    bool m_closeRequested = false;
    // The running transfer's stop request (set by the close key).
    readerlink::TransferControl m_control;
    std::unique_ptr<platform::SerialPort> m_port; // MSComm1
    int m_commCount = 0;
    readerlink::StreamDownload* m_stream = nullptr;
    readerlink::FrameRecordTransfer* m_frames = nullptr;      // checkpoint window
    readerlink::ReaderNumberTransfer* m_numberRead = nullptr; // reader window

    QToolBar* m_toolbar = nullptr;
    QListView* m_list = nullptr;
    LogListModel* m_log = nullptr;
    platform::ListGrid* m_grid = nullptr;
    platform::BusyPanel* m_busy = nullptr;
};

} // namespace registration
