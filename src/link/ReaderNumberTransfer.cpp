#include "link/ReaderNumberTransfer.h"

#include "link/DownloadNotices.h"
#include "link/TransferSilence.h"
#include "platform/SerialPort.h"

#include <QPointer>
#include <QWidget>

namespace readerlink {

ReaderNumberTransfer::ReaderNumberTransfer(platform::SerialPort& port, QObject* parent)
    : QObject(parent)
    , m_port(port)
{
    connect(&m_port, &platform::SerialPort::received, this, &ReaderNumberTransfer::onReceived);
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &ReaderNumberTransfer::onSilence);
}

QWidget* ReaderNumberTransfer::window() const
{
    return qobject_cast<QWidget*>(parent());
}

void ReaderNumberTransfer::Start(const QString& comPort)
{
    m_silence.stop();
    m_active = false;
    if (!CheckCodePage(window()))
        return;
    m_comPort = comPort;
    OpenFramePort(m_port, comPort);
    if (!m_port.isOpen()) {
        NotifyPortNotOpened(window(), comPort, DisplayNoticeTitle);
        return;
    }
    m_active = true;
    SendFrames(m_port, {m_read.Start()});
    m_silence.start(TransferSilenceLimit());
}

void ReaderNumberTransfer::Stop()
{
    m_silence.stop();
    if (!m_active)
        return;
    m_active = false;
    m_port.setReceiveThreshold(0);
}

void ReaderNumberTransfer::onSilence()
{
    if (!m_active)
        return;
    // What came short of the reply tells a reader that answered from one
    // that did not.
    const QByteArray waiting = m_port.readAll();
    // A late reply raises no event; the port stays open like after a read.
    Stop();
    NotifyFrameReplyUnusable(window(), waiting, ReaderNumberReplyLength, m_comPort);
}

void ReaderNumberTransfer::onReceived()
{
    if (!m_active)
        return;
    m_active = false;
    m_silence.stop();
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
