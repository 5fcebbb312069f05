#pragma once

#include "link/StreamProtocol.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace platform {
class SerialPort;
}

namespace readerlink {

// The stream download of one window, on the window's own port: the start
// wakes the reader and returns at once; every later step runs in the port's
// receive event. When the stream has ended, RecLines holds the reader number
// in slot 0 and the record lines that came in slots 1 to the count, the count
// (of records that came, at most MaxDownloadRecords) is in the window's count
// field, the port is closed, and finished() asks the window for its end step.
// When the end step has returned, records the header announced and the
// window did not get are told once.
//
// A header that announces no records ends the download at once: no clock is
// written, the port is closed, and the end step runs with the reader number
// and a count of 0. After a header with records, a reader that falls silent
// for TransferSilenceLimit() ends the download with what came, without the
// clock (the reader is not listening for it). A port that cannot be opened,
// and a reader that sends no header (or less than one) within that time, end
// it with a notice and without the end step.
class StreamDownload : public QObject {
    Q_OBJECT
public:
    // recLines and recordCount: where the window keeps the lines and the
    // count of its stream download (the program's RecLines, and its RecCount
    // or the window's own CommCount). parent: the window, which owns the notice.
    StreamDownload(platform::SerialPort& port, QStringList& recLines, int& recordCount, QObject* parent = nullptr);
    ~StreamDownload() override;

    // StartStreamDownload: opens the port at "9600,n,8,1" on the given port
    // number, sends the wake bytes and the start byte, and returns. When the
    // port does not open, the notice names it and nothing is sent.
    void Start(const QString& comPort);

    // Started and not yet ended or stopped.
    bool active() const { return m_active; }
    // One of the download's own waits is running (the start's or the clock's):
    // Stop() then takes effect when the wait is over.
    bool inStep() const { return m_inStep; }
    // The close key: the transfer ends without its end step; the port is closed.
    // Inside a step it ends when the step's wait is over, and stopped() follows.
    void Stop();

signals:
    // Every receive event of the transfer, before its bytes are read.
    void dataReceived();
    // A header with records: the window disables its download key and shows
    // its busy panel.
    void headerAccepted();
    // The stream has ended (or its header announced nothing): the end step's turn.
    void finished();
    // A stop asked for inside a step has taken effect.
    void stopped();

private:
    void onReceived();
    void onSilence();
    // Hands over what came, runs the end step, then tells what did not come.
    void finish(bool withRecords);
    bool wait(int ms);
    void endTransfer();
    // The window, which owns the notices.
    QWidget* window() const;

    platform::SerialPort& m_port;
    QString m_comPort;
    QStringList& m_recLines;
    int& m_recordCount;
    QTimer m_silence;
    StreamProtocol m_protocol;
    bool m_active = false;
    bool m_inStep = false;
    bool m_stopRequested = false;
};

} // namespace readerlink
