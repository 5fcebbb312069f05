#pragma once

#include "link/TransferControl.h"
#include "platform/Database.h"
#include "platform/GrowingDialog.h"
#include "records/RecordQuery.h"
#include "records/TourRecordStore.h"

#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QToolBar;

namespace platform {
class BusyPanel;
class GridView;
class SerialPort;
}
namespace readerlink {
class FrameRecordTransfer;
class StreamDownload;
}

namespace records {

class CounterLabel;
class RecordGridModel;

// "순찰기록", the records window: downloads from the reader of the series in
// force and stores what came as tour records; filters, lists, sorts, deletes,
// prints and exports them, and hands the last query to the map replay and the
// charts.
class RecordsWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    // port: the window's serial port (MSComm1); none makes the real device.
    explicit RecordsWindow(QWidget* parent = nullptr, std::unique_ptr<platform::SerialPort> port = nullptr);
    ~RecordsWindow() override;

    platform::SerialPort& port() { return *m_port; }
    RecordGridModel& grid() { return *m_model; }
    // What print and export deliver: the rows listed, in the query's order by
    // id, or after a column double-click in the grid's order.
    platform::QueryRows printRows() const;
    int storedCount() const { return StoredCount; }

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);

    // Lists records: mode 0 searches with the filters, mode 1 lists the
    // StoredCount rows the last download stored, any other mode empties the grid.
    void QueryRecords(int Mode);

    // The end steps of the downloads: the stream's (RecLines and DownloadCount)
    // and the display reader's (the positions that received a record).
    void SaveFromStream();
    void SaveFromFrames();

    // A double-click on a grid column (model column: grid column less one).
    void SortByColumn(int modelColumn);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void Download();
    void DownloadAndSave();
    void StartStreamDownload();
    void StartFrameDownload();
    void FramesWithoutRecords();
    void ApplyFilter();
    void DeleteCurrentRow();
    void DeleteAllRows();
    void PrintReport();
    void ExportListToExcel();
    void ShowMapReplay();
    void ShowCharts();
    // Closes the window, then opens the named one with the last query.
    void HandOverTo(const QString& windowName);
    void CloseForm();
    void LoadFilterLists();
    // When the window first shows and whenever the report preview closes.
    void Activated();
    void SetCurrentRow(int row);
    RecordFilters Filters() const;
    void SetGridWidths();

    // Stores one download's records and lists them; tells what could not be
    // stored. StoreFrames gives the rows committed.
    void StoreLines(LinePath path, const QString& readerNumber, const QStringList& lines);
    int StoreFrames(const QString& readerNumber, const QStringList& records);
    void Stored(const StoreOutcome& outcome, const std::optional<QString>& title);
    // When the window opens: downloads kept because they could not be stored
    // are offered for storing, or left for a later opening.
    void OfferKeptDownloads();

    void ShowBusy(bool shown);
    // While a transfer runs only the close key stays usable; while records
    // are stored none is.
    enum class Keys { All, CloseOnly, None };
    void SetKeys(Keys keys);

    std::unique_ptr<platform::SerialPort> m_port; // MSComm1
    // The record count of the window's stream and display-reader downloads.
    int DownloadCount = 0;
    // The rows the last download stored; reset when the window becomes active.
    int StoredCount = 0;
    KeyedEventTable m_keyed;
    // The ids of the rows listed, in the order print and export deliver them.
    std::vector<qint64> m_printIds;
    // "일반관리자" may not delete.
    bool m_deleteLocked = false;
    bool m_shownOnce = false;

    readerlink::StreamDownload* m_stream = nullptr;
    readerlink::FrameRecordTransfer* m_frames = nullptr;
    readerlink::TransferControl m_polled;
    bool m_closeRequested = false;

    QToolBar* m_toolbar = nullptr;    // Toolbar1
    QCheckBox* m_placeCheck = nullptr;     // Check1
    QComboBox* m_places = nullptr;         // Combo1
    QCheckBox* m_personCheck = nullptr;    // Check2
    QComboBox* m_persons = nullptr;        // Combo2
    QCheckBox* m_attributeCheck = nullptr; // Check3
    QComboBox* m_attributes = nullptr;     // Combo3
    QCheckBox* m_timeCheck = nullptr;      // Check4
    QDateTimeEdit* m_from = nullptr;       // DTPicker1
    QDateTimeEdit* m_to = nullptr;         // DTPicker2
    QCheckBox* m_eventCheck = nullptr;     // Check5
    QComboBox* m_events = nullptr;         // Combo4
    platform::GridView* m_grid = nullptr; // MSHFlexGrid1
    RecordGridModel* m_model = nullptr;
    platform::BusyPanel* m_busy = nullptr; // Frame2
    QLabel* m_busyText = nullptr;     // Label2
    QLabel* m_counter = nullptr;      // Label3
    std::unique_ptr<CounterLabel> m_progress;
};

} // namespace records
