#include "link/StreamDownload.h"

#include "link/Delay.h"
#include "link/DownloadNotices.h"
#include "link/RecordLine.h"
#include "link/Send.h"
#include "link/TransferSilence.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SerialPort.h"

#include <QPointer>
#include <QWidget>

namespace readerlink {

namespace {

constexpr int WakeWait = 20;
constexpr int ClockByteWait = 10;

// Marks one of the download's waits as running for as long as it lives.
class Step {
public:
    explicit Step(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Step() { m_flag = false; }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    bool& m_flag;
};

} // namespace

StreamDownload::StreamDownload(platform::SerialPort& port, QStringList& recLines, int& recordCount, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_recLines(recLines)
    , m_recordCount(recordCount)
{
    // The port's receive event also serves the window's other downloads; this
    // one acts only on the events of a stream download it started.
    connect(&m_port, &platform::SerialPort::received, this, &StreamDownload::onReceived);
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &StreamDownload::onSilence);
}

StreamDownload::~StreamDownload() = default;

bool StreamDownload::wait(int ms)
{
    Delay(ms);
    if (!m_stopRequested)
        return true;
    // The step is over: the window may now close.
    m_inStep = false;
    endTransfer();
    emit stopped();
    return false;
}

void StreamDownload::Start(const QString& comPort)
{
    // The start leaves the download key alone: a second press during the
    // wake waits must not run a second start inside the first.
    if (m_inStep)
        return;
    m_stopRequested = false;
    m_silence.stop();
    m_protocol = StreamProtocol();
    m_comPort = comPort;

    m_port.setReceiveThreshold(0);
    m_port.close();
    m_port.setSettings(QStringLiteral("9600,n,8,1"));
    m_port.setPortNumber(comPort.trimmed().toInt());
    m_port.open();
    if (!m_port.isOpen()) {
        m_active = false;
        NotifyPortNotOpened(window(), comPort, platform::InfoTitle);
        return;
    }
    m_active = true;

    {
        Step step(m_inStep);
        // The reader sleeps between downloads; two wake bytes rouse it.
        for (int i = 0; i < 2; ++i) {
            SendBuffer(m_port, QByteArray(1, StreamWake), 0);
            if (!wait(WakeWait))
                return;
        }
    }

    m_protocol.Begin();
    m_recordCount = 0;
    m_port.purgeInput();
    SendBuffer(m_port, QByteArray(1, StreamStart), m_protocol.threshold());
    // A reader that never sends its header is given up after the same silence.
    m_silence.start(TransferSilenceLimit());
}

void StreamDownload::Stop()
{
    if (!m_active)
        return;
    if (m_inStep) {
        m_stopRequested = true;
        return;
    }
    endTransfer();
}

void StreamDownload::endTransfer()
{
    m_active = false;
    m_silence.stop();
    m_port.setReceiveThreshold(0);
    m_port.close();
}

void StreamDownload::onReceived()
{
    if (!m_active || m_inStep || m_protocol.ended())
        return;
    emit dataReceived();
    const QByteArray bytes = m_port.readAll();
    const StreamProtocol::Progress progress = m_protocol.Consume(bytes, platform::Now());
    if (progress.headerAccepted) {
        m_recordCount = 0;
        m_recLines = QStringList {m_protocol.readerNumber()};
        emit headerAccepted();
    }
    if (!progress.ended) {
        // Bytes are kept from read to read: nothing is emptied during the transfer.
        m_port.setReceiveThreshold(m_protocol.threshold());
        m_silence.start(TransferSilenceLimit());
        return;
    }
    m_silence.stop();

    const bool withRecords = m_protocol.state() == StreamProtocol::State::Ended;
    if (withRecords) {
        Step step(m_inStep);
        m_port.setReceiveThreshold(0);
        m_port.purgeInput();
        // The reader takes its clock one byte at a time.
        const QByteArray clock = ClockWriteBack(platform::Now());
        for (int i = 0; i < clock.size(); ++i) {
            m_port.write(clock.mid(i, 1));
            if (i + 1 < clock.size() && !wait(ClockByteWait))
                return;
        }
    }
    finish(withRecords);
}

void StreamDownload::onSilence()
{
    if (!m_active || m_inStep)
        return;
    if (m_protocol.state() == StreamProtocol::State::AwaitingHeader) {
        // Part of a header came: the reader answered, and the cable is fine.
        const int came = m_protocol.buffered() + static_cast<int>(m_port.readAll().size());
        endTransfer();
        if (came > 0)
            NotifyReaderAnswerShort(window(), came, StreamHeaderSize, platform::InfoTitle);
        else
            NotifyReaderNotAnswering(window(), m_comPort, platform::InfoTitle);
    } else if (m_protocol.state() == StreamProtocol::State::Receiving) {
        finish(true);
    }
}

QWidget* StreamDownload::window() const
{
    return qobject_cast<QWidget*>(parent());
}

void StreamDownload::finish(bool withRecords)
{
    endTransfer();
    // Only what came is handed over: the header's count is the reader's
    // word, up to 2,097,151 records, and makes no slots of its own.
    const QStringList& lines = m_protocol.lines();
    m_recLines = QStringList {m_protocol.readerNumber()};
    m_recordCount = 0;
    if (withRecords) {
        m_recLines += lines;
        m_recordCount = static_cast<int>(lines.size());
    }
    const int kept = m_recordCount;
    const int announced = withRecords ? m_protocol.recordCount() : 0;

    QPointer<StreamDownload> alive(this);
    emit finished();
    if (!alive || kept >= announced)
        return;
    if (kept == MaxDownloadRecords)
        platform::ShowMessage(window(), TooManyRecordsText, platform::InfoTitle, platform::MsgIcon::Information);
    else
        NotifyMissingRecords(window(), kept, announced, platform::InfoTitle);
}

} // namespace readerlink
