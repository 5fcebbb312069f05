#include "link/StreamDownload.h"

#include "link/Delay.h"
#include "link/RecordLine.h"
#include "link/Send.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "shell/ProgramState.h"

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

StreamDownload::StreamDownload(platform::SerialPort& port, int& recordCount, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_recordCount(recordCount)
{
    // The port's receive event also serves the window's other downloads; this
    // one acts only on the events of a stream download it started.
    connect(&m_port, &platform::SerialPort::received, this, &StreamDownload::onReceived);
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
    m_active = true;
    m_protocol = StreamProtocol();

    m_port.setReceiveThreshold(0);
    m_port.close();
    m_port.setSettings(QStringLiteral("9600,n,8,1"));
    m_port.setPortNumber(comPort.trimmed().toInt());
    m_port.open();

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
        m_recordCount = m_protocol.recordCount();
        Program().RecLines = QStringList {m_protocol.readerNumber()};
        emit headerAccepted();
    }
    if (!progress.ended) {
        // Bytes are kept from read to read: nothing is emptied during the transfer.
        m_port.setReceiveThreshold(m_protocol.threshold());
        return;
    }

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
    endTransfer();
    publish(withRecords);
    emit finished();
}

void StreamDownload::publish(bool withRecords)
{
    QStringList lines {m_protocol.readerNumber()};
    int count = 0;
    if (withRecords) {
        count = m_protocol.recordCount();
        lines += m_protocol.lines();
        // Records announced but never sent leave their slots empty. The count
        // is a 24-bit field: at most 2,097,152 slots, filled only now that the
        // stream has really ended.
        lines.reserve(count + 1);
        while (lines.size() <= count)
            lines.append(QString());
    }
    Program().RecLines = lines;
    m_recordCount = count;
}

} // namespace readerlink
