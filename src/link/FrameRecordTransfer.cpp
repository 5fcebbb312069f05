#include "link/FrameRecordTransfer.h"

#include "link/TransferSilence.h"
#include "platform/SerialPort.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace readerlink {

QString FrameRecordsKeptText(bool storedNow)
{
    return storedNow
        ? QStringLiteral("리더기에 기록을 지우라고 알리지 않았으니 다음 다운로드에서 모든 기록을 다시 받으며, "
                         "이번에 저장한 기록은 한 번 더 저장됩니다")
        : QStringLiteral("리더기에 기록을 지우라고 알리지 않았으니 다음 다운로드에서 모든 기록을 다시 받습니다");
}

void NotifyMissingRecords(QWidget* parent, const FrameRecordDownload& download, bool storedNow)
{
    // With every record in, a reader left untold (it fell silent before the
    // hand-over, or the store was not committed) is worth a word only when
    // the next download would store records a second time. The checkpoint
    // window looks its cards up and never registers one twice.
    const int received = download.RecordsReceived();
    QStringList more;
    if (!download.ReaderToldToForget() && (received < download.CommCount() || storedNow))
        more << FrameRecordsKeptText(storedNow);
    // A later assessment would show these records without a reader.
    if (storedNow && download.keeper() == FrameRecordDownload::Keeper::RecordsWindow && !download.ReaderNumberTaken())
        more << NoReaderNumberText;
    NotifyMissingRecords(parent, received, download.CommCount(), DisplayNoticeTitle, more.join(QLatin1Char('\n')));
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
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &FrameRecordTransfer::onSilence);
}

void FrameRecordTransfer::Start(const QString& comPort)
{
    // The reader is being told that its records are stored: a new count
    // request now would be read together with its answer.
    if (m_active && m_download.HandedOver())
        return;
    m_silence.stop();
    m_active = false;
    if (m_download.keeper() == FrameRecordDownload::Keeper::RecordsWindow && !CheckCodePage(window()))
        return;
    m_comPort = comPort;
    const FrameSend first = m_download.Start();
    OpenFramePort(m_port, comPort);
    if (!m_port.isOpen()) {
        emit gaveUp();
        NotifyPortNotOpened(window(), comPort, DisplayNoticeTitle);
        return;
    }
    m_active = true;
    SendFrames(m_port, {first});
    // A reader that never answers is given up after the same silence.
    m_silence.start(TransferSilenceLimit());
}

QWidget* FrameRecordTransfer::window() const
{
    return qobject_cast<QWidget*>(parent());
}

void FrameRecordTransfer::Stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_silence.stop();
    m_port.setReceiveThreshold(0);
}

void FrameRecordTransfer::RecordsStored(bool committed)
{
    if (m_active && m_download.CommState() == FrameRecordDownload::AwaitStoring)
        handle(m_download.Stored(committed));
}

void FrameRecordTransfer::onReceived()
{
    if (!m_active)
        return;
    if (!m_download.HandedOver()) {
        emit replyReceived();
        if (!m_active)
            return;  // stopped by the window meanwhile
    }
    handle(m_download.Received(m_port.readAll()));
}

void FrameRecordTransfer::onSilence()
{
    // What came short of the awaited length is read too.
    if (m_active)
        handle(m_download.Abandon(m_port.readAll()));
}

void FrameRecordTransfer::closeQuietly()
{
    // Nothing more is awaited: a late reply raises no event and is dropped.
    m_active = false;
    m_silence.stop();
    m_port.setReceiveThreshold(0);
    m_port.purgeInput();
    m_port.close();
}

void FrameRecordTransfer::handle(const FrameRecordDownload::Step& step)
{
    SendFrames(m_port, step.sends);
    switch (step.outcome) {
    case FrameRecordDownload::Outcome::Continue:
        // The reader has answered: from now on it must go on answering.
        m_silence.start(TransferSilenceLimit());
        return;
    case FrameRecordDownload::Outcome::NoAnswer:
    case FrameRecordDownload::Outcome::Refused:
    case FrameRecordDownload::Outcome::ShortAnswer:
        closeQuietly();
        emit gaveUp();
        NotifyFrameReplyUnusable(window(), m_download.UnusedAnswer(), RecordCountReplyLength, m_comPort);
        return;
    case FrameRecordDownload::Outcome::NoRecords:
        closeQuietly();
        emit noRecords();
        return;
    case FrameRecordDownload::Outcome::Finished: {
        m_active = false;
        m_silence.stop();
        QPointer<FrameRecordTransfer> alive(this);
        emit finished();
        if (alive)
            m_port.close();
        return;
    }
    case FrameRecordDownload::Outcome::Store: {
        m_silence.stop();
        m_port.setReceiveThreshold(0);
        QPointer<FrameRecordTransfer> alive(this);
        emit finished();
        // Not confirmed by RecordsStored(): the reader keeps its records.
        if (alive)
            RecordsStored(false);
        return;
    }
    case FrameRecordDownload::Outcome::Ended:
        m_active = false;
        m_silence.stop();
        m_port.close();
        return;
    }
}

} // namespace readerlink
