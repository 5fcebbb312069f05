#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class SerialPort;
}

namespace link {

class DownloadProgress;
struct TransferControl;

// What the polled download of a contact or RFID reader brings back: the four
// head slots of its result list and the record lines (slots 4 onwards).
struct PollResult {
    QString readerNumber;  // slot 0: four hex digits; empty when the info reply held none
    QString recordCount;   // slot 1: the count the reader announced, decimal
    QString status;        // slot 2: "정상적인 통신"
    QString readerKind;    // slot 3: "설비모델:접촉형설비" or "설비모델:RFID"
    QStringList records;   // slots 4.. : one record line each, in the order read
    // The slot of the last record stored (3 + number of records); 0 when no
    // record was stored, or when the download was abandoned.
    int lastIndex = 0;
    // The window's close key stopped the transfer: nothing of it may be used.
    bool stopped = false;
};

struct PollOptions {
    QString comPort;                       // the port number as text, "1" to "12"
    DownloadProgress* progress = nullptr;  // the records window's counter, when it is open
    TransferControl* control = nullptr;    // lets the calling window stop the transfer
    QWidget* messageParent = nullptr;      // owner of the notices
};

// Downloads every record of a contact or RFID reader on the given port (the
// main window's port), then writes the PC clock back to the reader.
void PollRecords(platform::SerialPort& port, PollResult& results, const PollOptions& options);

} // namespace link
