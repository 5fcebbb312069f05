#include "link/ReaderNumberTransfer.h"

#include "link/DownloadNotices.h"
#include "platform/SerialPort.h"

#include <QPointer>
#include <QWidget>

namespace readerlink {

ReaderNumberTransfer::ReaderNumberTransfer(platform::SerialPort& port, QObject* parent)
    : QObject(parent)
    , m_port(port)
{
    connect(&m_port, &platform::SerialPort::received, this, &ReaderNumberTransfer::onReceived);
}

void ReaderNumberTransfer::Start(const QString& comPort)
{
    if (!CheckCodePage(qobject_cast<QWidget*>(parent())))
        return;
    m_active = true;
    OpenFramePort(m_port, comPort);
    SendFrames(m_port, {m_read.Start()});
}

void ReaderNumberTransfer::Stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_port.setReceiveThreshold(0);
}

void ReaderNumberTransfer::onReceived()
{
    if (!m_active)
        return;
    m_active = false;
    emit replyReceived();
    const ReaderNumberRead::Reply reply = m_read.Received(m_port.readAll());
    QPointer<ReaderNumberTransfer> alive(this);
    // With fewer than 17 bytes there is no number to register (the threshold
    // of 24 keeps that from happening on the line).
    if (reply.number)
        emit numberRead(*reply.number);
    if (!alive)
        return;
    SendFrames(m_port, {reply.end});
    emit finished();
}

} // namespace readerlink
