#include "link/FrameRecordTransfer.h"

#include "platform/MessageBox.h"
#include "platform/SerialPort.h"

#include <QPointer>

namespace readerlink {

QString MissingRecordsText(int received, int announced)
{
    return QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: %1건 / 리더기 기록: %2건").arg(received).arg(announced);
}

void NotifyNoRecords(QWidget* parent)
{
    platform::ShowMessage(parent, NoRecordsText, DisplayNoticeTitle, platform::MsgIcon::Information);
}

void NotifyMissingRecords(QWidget* parent, const FrameRecordDownload& download)
{
    const int received = download.RecordsReceived();
    if (received < download.CommCount())
        platform::ShowMessage(parent, MissingRecordsText(received, download.CommCount()), DisplayNoticeTitle,
                              platform::MsgIcon::Information);
}

FrameRecordTransfer::FrameRecordTransfer(platform::SerialPort& port, FrameRecordDownload::Keeper keeper,
                                         QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_download(keeper)
{
    // The port's receive event also serves the window's other downloads; this
    // one acts only on the events of a download it started.
    connect(&m_port, &platform::SerialPort::received, this, &FrameRecordTransfer::onReceived);
}

void FrameRecordTransfer::Start(const QString& comPort)
{
    m_active = true;
    const FrameSend first = m_download.Start();
    OpenFramePort(m_port, comPort);
    SendFrames(m_port, {first});
}

void FrameRecordTransfer::Stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_port.setReceiveThreshold(0);
}

void FrameRecordTransfer::onReceived()
{
    if (!m_active)
        return;
    emit replyReceived();
    if (!m_active)
        return;  // stopped by the window meanwhile
    const FrameRecordDownload::Step step = m_download.Received(m_port.readAll());
    SendFrames(m_port, step.sends);
    switch (step.outcome) {
    case FrameRecordDownload::Outcome::Continue:
        return;
    case FrameRecordDownload::Outcome::NoRecords:
        m_active = false;
        m_port.setReceiveThreshold(0);
        m_port.purgeInput();
        m_port.close();
        emit noRecords();
        return;
    case FrameRecordDownload::Outcome::Finished: {
        m_active = false;
        QPointer<FrameRecordTransfer> alive(this);
        emit finished();
        if (alive)
            m_port.close();
        return;
    }
    }
}

} // namespace readerlink
