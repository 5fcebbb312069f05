#pragma once

#include "link/ReaderNumberRead.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace platform {
class SerialPort;
}

namespace readerlink {

// The reader window's read of the display reader's number on its own port:
// Start() sends CmdReadReaderNumber and returns; when at least 24 bytes have
// arrived, numberRead() hands the number to the window's registration step,
// and CmdEndCommunication follows (threshold 0, no HostAck before it). The
// port stays open for the next read. A port that cannot be opened, and a
// reader that has not answered within TransferSilenceLimit() (nothing, a
// refusal, or fewer than 24 bytes), end the read with a notice.
class ReaderNumberTransfer : public QObject {
    Q_OBJECT
public:
    explicit ReaderNumberTransfer(platform::SerialPort& port, QObject* parent = nullptr);

    // StartFrameDownload of the reader window; nothing is sent under an
    // unknown code page (CheckCodePage).
    void Start(const QString& comPort);
    // The window is closing: a reply that comes later is not acted on.
    void Stop();
    bool active() const { return m_active; }

signals:
    // The reply has come, before it is taken apart.
    void replyReceived();
    // The number of the reply; the end frame goes out when the slot returns.
    void numberRead(const QString& number);
    // The end frame has gone out.
    void finished();

private:
    void onReceived();
    void onSilence();
    QWidget* window() const;

    platform::SerialPort& m_port;
    ReaderNumberRead m_read;
    QString m_comPort;
    QTimer m_silence;
    bool m_active = false;
};

} // namespace readerlink
