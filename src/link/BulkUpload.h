#pragma once

#include "link/BulkHandshake.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <functional>
#include <optional>

namespace platform {
class SerialPort;
}

namespace readerlink {

// A bulk upload on a window's own port (the font library, the archive): the
// handshake, then one packet per ReaderAck. The owner hands it the bytes of
// each receive event. A refused packet ends the upload at once, it is never
// skipped; so does the reply to the last packet. Once ended, the receive
// event is off and the input empty, so nothing the reader still sends is
// taken for an answer. A reader that stays silent for the transfer silence
// limit (TransferSilence.h) ends the upload too: it is stopped and the
// silence handler is called, so the window does not wait until it is closed.
class BulkUpload {
public:
    explicit BulkUpload(platform::SerialPort& port);

    // Called after an upload has been stopped for the reader's silence.
    void SetSilenceHandler(std::function<void()> handler) { m_onSilence = std::move(handler); }

    // Sends CmdBeginBulk for these packets on the open port; an upload still
    // running is dropped first.
    void Start(QList<QByteArray> packets);
    // Sends what the reply asks for; on the last reply or a refusal the upload
    // is stopped. Nothing happens (Event::Ignored) while no upload runs.
    BulkHandshake::Step Received(const QByteArray& bytes);
    // Drops the upload: the receive event off, the input emptied. The port
    // stays open.
    void Stop();
    // Drops the upload without touching the port: another command has taken
    // it over and set its own receive threshold.
    void Forget();

    bool running() const { return m_handshake.has_value(); }

private:
    void OnSilence();

    platform::SerialPort& m_port;
    std::optional<BulkHandshake> m_handshake;
    QTimer m_silence;
    std::function<void()> m_onSilence;
};

} // namespace readerlink
