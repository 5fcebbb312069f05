#pragma once

#include "link/DownloadNotices.h"
#include "link/FrameRecordDownload.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace platform {
class SerialPort;
}

namespace readerlink {

// The display-reader paths' notice of a reader that was not told to forget
// its records: the next download brings them all again, and stores a second
// time those stored now (`storedNow`). It names the records announced that
// never came; when every one came it speaks only if some were stored now.
// Records stored without the reader's number (no reply to the request) are
// named as such.
QString FrameRecordsKeptText(bool storedNow);
inline const QString NoReaderNumberText =
    QStringLiteral("리더기 번호를 읽지 못해 이번에 저장한 기록에는 리더기 번호가 없습니다");
void NotifyMissingRecords(QWidget* parent, const FrameRecordDownload& download, bool storedNow);

// The display reader's record download on a window's own port: Start() sends
// the first frame and returns; every later step runs in the port's receive
// event. finished() asks the window to hand over while the port is still
// open and the reader waits: the window stores (or registers) and says how
// it went with RecordsStored(); only when every announced record came and
// the window committed is the reader told the upload is finished, and the
// session then ends on its own; otherwise (or without a word from the window
// by the time its slot returns) it ends with CmdEndCommunication alone, so
// the reader keeps its records for the next download. Once the reader has
// answered, a silence of TransferSilenceLimit() ends the download with the
// records that came: CmdEndCommunication has gone out before finished(),
// and the port is closed once the window's slot has returned (in the
// records window the last block cut short is first followed by the
// reader-number request). A port that cannot be opened, and a reader that does not answer
// the count request within that time, or answers it with a refusal or a reply
// too short to use, end the download with gaveUp() and a notice; nothing is
// handed over.
class FrameRecordTransfer : public QObject {
    Q_OBJECT
public:
    FrameRecordTransfer(platform::SerialPort& port, FrameRecordDownload::Keeper keeper, QObject* parent = nullptr);

    // StartFrameDownload: state and counters reset, the port set to
    // "57600,n,8,1" on the port number and opened when it is closed, then
    // CmdReadRecordCount with threshold 12. The records window's download,
    // which reads the reader's number, does not start under an unknown code
    // page (CheckCodePage).
    void Start(const QString& comPort);
    // The window is closing: the download is abandoned, nothing is handed
    // over and no further receive event is acted on.
    void Stop();
    // From the slot of finished(), before the window tells the user anything:
    // whether what was handed over is committed.
    void RecordsStored(bool committed);

    bool active() const { return m_active; }
    const FrameRecordDownload& download() const { return m_download; }

signals:
    // Every reply of the download up to the hand-over, before it is taken
    // apart: the window shows its busy panel and disables its download key.
    void replyReceived();
    // The reader holds no records: HostAck sent, the input emptied, the
    // threshold 0 and the port closed. Nothing is handed over.
    void noRecords();
    // The port did not open, or the reader gave no usable answer: the window puts
    // its busy panel away; the notice follows.
    void gaveUp();
    // The download has ended: hand over.
    void finished();

private:
    void onReceived();
    void onSilence();
    void handle(const FrameRecordDownload::Step& step);
    void closeQuietly();
    QWidget* window() const;

    platform::SerialPort& m_port;
    QString m_comPort;
    FrameRecordDownload m_download;
    bool m_active = false;
    QTimer m_silence;
};

} // namespace readerlink
