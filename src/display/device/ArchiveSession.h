#pragma once

#include "display/device/ArchiveBuilder.h"
#include "link/BulkUpload.h"

#include <QObject>
#include <QString>

namespace platform {
class SerialPort;
}

namespace displaydevice {

// The notices of the archive upload (title "瓊刻").
namespace ArchiveTexts {
inline const QString Written = QStringLiteral("苟潼냥묘！");
// The failure notice of each series, in ArchiveSeries order.
QString SeriesRefused(ArchiveSeries series);
} // namespace ArchiveTexts

// ArchiveWrite on the archive window's own port: the bulk handshake, then the
// packets of all seven series one per ReaderAck, then the end frame. A
// refused packet, the summary included, stops the upload with the notice of
// its series; nothing is sent after it and the port is closed.
class ArchiveSession : public QObject {
    Q_OBJECT
public:
    explicit ArchiveSession(platform::SerialPort& port, QObject* parent = nullptr);

    // Stops an upload still running: no further reply is taken.
    void Stop();
    // Stops an upload still running and starts this one on comPort
    // (57600,n,8,1; a port left open is used as it is). When the port cannot
    // be opened nothing is sent and ended() says so.
    void ArchiveWrite(const QString& comPort, const ArchivePackets& packets);
    // Stops an upload still running and sends CmdEndCommunication; the port
    // stays open.
    void SessionEnd(const QString& comPort);

    bool running() const { return m_upload.running(); }

signals:
    // The upload is over: written, refused, or never begun; the text for the user.
    void ended(const QString& notice);

private:
    void OnReceived();
    void End(const QString& notice);

    platform::SerialPort& m_port;
    readerlink::BulkUpload m_upload;
    ArchivePackets m_packets;
};

} // namespace displaydevice
