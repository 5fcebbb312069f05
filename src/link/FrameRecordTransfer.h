#pragma once

#include "link/FrameRecordDownload.h"

#include <QObject>
#include <QString>

class QWidget;

namespace platform {
class SerialPort;
}

namespace readerlink {

// The notices of the display-reader download paths: their title, the one for
// a reader without records, and the one for a download that brought fewer
// records than the reader announced.
inline const QString DisplayNoticeTitle = QStringLiteral("瓊刻");
inline const QString NoRecordsText = QStringLiteral("청唐鑒앴！");
QString MissingRecordsText(int received, int announced);
void NotifyNoRecords(QWidget* parent);
// Says nothing when every announced record came.
void NotifyMissingRecords(QWidget* parent, const FrameRecordDownload& download);

// The display reader's record download on a window's own port: Start() sends
// the first frame and returns; every later step runs in the port's receive
// event. At the end CmdEndCommunication has gone out (threshold 0) and
// finished() asks the window to hand over while the port is still open; the
// port is closed once the window's slot has returned.
class FrameRecordTransfer : public QObject {
    Q_OBJECT
public:
    FrameRecordTransfer(platform::SerialPort& port, FrameRecordDownload::Keeper keeper, QObject* parent = nullptr);

    // StartFrameDownload: state and counters reset, the port set to
    // "57600,n,8,1" on the port number and opened when it is closed, then
    // CmdReadRecordCount with threshold 12.
    void Start(const QString& comPort);
    // The window is closing: the download is abandoned, nothing is handed
    // over and no further receive event is acted on.
    void Stop();

    bool active() const { return m_active; }
    const FrameRecordDownload& download() const { return m_download; }

signals:
    // Every reply of the download, before it is taken apart: the window shows
    // its busy panel and disables its download key.
    void replyReceived();
    // The reader holds no records: HostAck sent, the input emptied, the
    // threshold 0 and the port closed. Nothing is handed over.
    void noRecords();
    // The download has ended: hand over.
    void finished();

private:
    void onReceived();

    platform::SerialPort& m_port;
    FrameRecordDownload m_download;
    bool m_active = false;
};

} // namespace readerlink
