#include "link/BulkUpload.h"

#include "link/Send.h"
#include "platform/SerialPort.h"

namespace readerlink {

BulkUpload::BulkUpload(platform::SerialPort& port)
    : m_port(port)
{
}

void BulkUpload::Start(QList<QByteArray> packets)
{
    m_handshake.emplace(std::move(packets));
    const FrameSend start = m_handshake->Start();
    SendBuffer(m_port, start.bytes, start.threshold);
}

BulkHandshake::Step BulkUpload::Received(const QByteArray& bytes)
{
    if (!m_handshake)
        return {};
    BulkHandshake::Step step = m_handshake->Received(bytes);
    SendFrames(m_port, step.sends);
    if (step.event == BulkHandshake::Event::Refused || step.event == BulkHandshake::Event::LastReply)
        Stop();
    return step;
}

void BulkUpload::Stop()
{
    m_handshake.reset();
    m_port.setReceiveThreshold(0);
    m_port.purgeInput();
}

void BulkUpload::Forget()
{
    m_handshake.reset();
}

} // namespace readerlink
