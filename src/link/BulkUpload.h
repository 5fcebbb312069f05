#pragma once

#include "link/BulkHandshake.h"

#include <QByteArray>
#include <QList>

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
// taken for an answer.
class BulkUpload {
public:
    explicit BulkUpload(platform::SerialPort& port);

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
    platform::SerialPort& m_port;
    std::optional<BulkHandshake> m_handshake;
};

} // namespace readerlink
