/*
 * Ties a BulkHandshake to a serial port and a single-shot silence timer. Start sends the opening
 * frame, and Received writes the handshake's sends, then either restarts the timer or ends the
 * upload. The timer's timeout ends an upload that no reply moves on. A set m_handshake is what
 * marks an upload as running.
 */
#include "link/BulkUpload.h"

#include "link/Send.h"
#include "link/TransferSilence.h"
#include "platform/SerialPort.h"

namespace readerlink {

BulkUpload::BulkUpload(platform::SerialPort& port)
    : m_port(port)
{
    m_silence.setSingleShot(true);
    QObject::connect(&m_silence, &QTimer::timeout, [this] { OnSilence(); });
}

void BulkUpload::Start(QList<QByteArray> packets)
{
    // emplace destroys any upload still held before building the new one.
    m_handshake.emplace(std::move(packets));
    const FrameSend start = m_handshake->Start();
    SendBuffer(m_port, start.bytes, start.threshold);
    m_silence.start(TransferSilenceLimit());
}

BulkHandshake::Step BulkUpload::Received(const QByteArray& bytes)
{
    if (!m_handshake)
        return {};
    BulkHandshake::Step step = m_handshake->Received(bytes);
    SendFrames(m_port, step.sends);
    if (step.event == BulkHandshake::Event::Refused || step.event == BulkHandshake::Event::LastReply)
        Stop();
    else if (step.event != BulkHandshake::Event::Ignored)
        m_silence.start(TransferSilenceLimit());
    return step;
}

void BulkUpload::Stop()
{
    m_silence.stop();
    m_handshake.reset();
    // With the threshold at 0 and the input purged, late bytes from the reader raise no event and
    // are not read later.
    m_port.setReceiveThreshold(0);
    m_port.purgeInput();
}

void BulkUpload::Forget()
{
    m_silence.stop();
    m_handshake.reset();
}

void BulkUpload::OnSilence()
{
    // A timeout that fires after Stop or Forget finds no handshake and does nothing.
    if (!m_handshake)
        return;
    Stop();
    if (m_onSilence)
        m_onSilence();
}

} // namespace readerlink
