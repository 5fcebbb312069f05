#pragma once

#include "link/FrameProtocol.h"

#include <QByteArray>
#include <QList>

namespace readerlink {

// The opening of a bulk upload to the display reader (the font library, the
// archive) and its packets, one per ReaderAck. CmdBeginBulk goes out as its
// fixed 13 bytes awaiting 265; whatever those 265 bytes hold, a HostAck
// (threshold 0) and at once the first packet (threshold 1) follow. What a
// refusal leads to, and what ends the upload after the last packet, belong
// to the operation: this class only reports them.
class BulkHandshake {
public:
    enum class Event {
        Ignored,          // the upload is not waiting for anything
        FirstPacketSent,  // the handshake is done and the first packet is among the sends
        NextPacketSent,   // the previous packet was acknowledged, the next is among the sends
        Refused,          // the reply to `packet` was no ReaderAck; nothing is sent
        LastReply,        // the reply to the last packet came (`accepted` judges it); nothing is sent
    };

    struct Step {
        QList<FrameSend> sends;
        Event event = Event::Ignored;
        int packet = -1;        // the packet sent, or the one the reply was for
        bool accepted = false;  // the reply was a ReaderAck
        // The last packet is among the sends (an operation that awaits no
        // last reply ends here).
        bool lastPacketSent = false;
    };

    explicit BulkHandshake(QList<QByteArray> packets);

    // CmdBeginBulk with threshold 265.
    FrameSend Start();
    // One receive event's bytes, all that was waiting.
    Step Received(const QByteArray& bytes);

    int PacketCount() const { return static_cast<int>(m_packets.size()); }

private:
    Step SendPacket(int index, Event event);

    QList<QByteArray> m_packets;
    enum class Stage { Idle, AwaitHandshake, AwaitAck } m_stage = Stage::Idle;
    int m_current = -1;  // the packet whose reply is awaited
};

} // namespace readerlink
