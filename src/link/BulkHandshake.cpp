/*
 * Drives a bulk upload as a state machine that does no I/O of its own. Start resets it to
 * AwaitHandshake and returns the opening frame. Each Received call turns the reply into a Step
 * whose sends the caller writes. m_stage and m_current carry the position between calls, and
 * SendPacket is where it moves to AwaitAck.
 */
#include "link/BulkHandshake.h"

namespace readerlink {

BulkHandshake::BulkHandshake(QList<QByteArray> packets)
    : m_packets(std::move(packets))
{
}

FrameSend BulkHandshake::Start()
{
    m_stage = Stage::AwaitHandshake;
    m_current = -1;
    return {FixedFrame(CmdBeginBulk), BeginBulkReplyLength};
}

BulkHandshake::Step BulkHandshake::SendPacket(int index, Event event)
{
    Step step;
    step.event = event;
    step.packet = index;
    // Each packet awaits ReaderAckLength bytes, so the next receive event brings a whole reply.
    step.sends << FrameSend {m_packets[index], ReaderAckLength};
    // With three packets, index 2 sets this.
    step.lastPacketSent = index + 1 == PacketCount();
    m_current = index;
    m_stage = Stage::AwaitAck;
    return step;
}

BulkHandshake::Step BulkHandshake::Received(const QByteArray& bytes)
{
    switch (m_stage) {
    case Stage::Idle:
        return {};
    case Stage::AwaitHandshake: {
        // The 265 bytes are not examined.
        if (m_packets.isEmpty()) {
            // With no packets, the HostAck is the only send and the upload is reported as finished
            // and accepted at once.
            m_stage = Stage::Idle;
            Step step;
            step.sends << FrameSend {HostAck(), 0};
            step.event = Event::LastReply;
            step.accepted = true;
            return step;
        }
        Step step = SendPacket(0, Event::FirstPacketSent);
        // Prepended, so the HostAck goes out before the first packet.
        step.sends.prepend(FrameSend {HostAck(), 0});
        return step;
    }
    case Stage::AwaitAck: {
        const bool accepted = IsReaderAck(bytes);
        // The last packet's reply ends the upload whether or not it is an ack; accepted carries
        // the verdict to the caller.
        if (m_current + 1 == PacketCount()) {
            m_stage = Stage::Idle;
            Step step;
            step.event = Event::LastReply;
            step.packet = m_current;
            step.accepted = accepted;
            return step;
        }
        if (!accepted) {
            m_stage = Stage::Idle;
            Step step;
            step.event = Event::Refused;
            step.packet = m_current;
            return step;
        }
        Step step = SendPacket(m_current + 1, Event::NextPacketSent);
        step.accepted = true;
        return step;
    }
    }
    // Reached only if m_stage holds none of the listed values.
    return {};
}

} // namespace readerlink
