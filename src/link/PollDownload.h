#pragma once

#include "link/DownloadNotices.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class SerialPort;
}

// The reader link's namespace is not called link: <unistd.h>, which C++20's
// <atomic> pulls into every Qt header, declares a function of that name.
namespace readerlink {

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
    // The reader held more records than the list takes: records holds the
    // first 49,997 (lastIndex 50,000) and the user has been told so.
    bool tooMany = false;
};

// The most records one polled download keeps (slots 4 to 50,000).
constexpr int MaxPolledRecords = MaxDownloadRecords;

struct PollOptions {
    QString comPort;                       // the port number as text, "1" to "12"
    DownloadProgress* progress = nullptr;  // the records window's counter, when it is open
    TransferControl* control = nullptr;    // lets the calling window stop the transfer
    QWidget* messageParent = nullptr;      // owner of the notices
};

// Downloads every record of a contact or RFID reader on the given port (the
// main window's port), then writes the PC clock back to the reader. The
// reader is asked one byte at a time and each reply read after a fixed wait,
// counted from when the byte has left the port: the probe (its size tells the
// contact reader from the RFID reader), the info request (reader number and
// count), the first record, then each next record until the end record. An
// info or record reply not yet whole after its wait gets up to 200 ms more.
// Its notices:
//   "통신실패": the info reply has fewer than 6 bytes; nothing else happens
//     and the port stays open.
//   "통신실패이오니 다시 연결하세요": a record reply came shorter than a
//     record; lastIndex is 0 and nothing may be used.
//   "기록이 너무 많아 49997건만 받았습니다": the reader holds more records
//     than the list takes; the first 49,997 are returned.
void PollRecords(platform::SerialPort& port, PollResult& results, const PollOptions& options);

} // namespace readerlink
