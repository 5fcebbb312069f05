#include "link/PollDownload.h"

#include "link/Delay.h"
#include "link/DownloadProgress.h"
#include "link/PollReplies.h"
#include "link/RecordLine.h"
#include "link/TransferControl.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SerialPort.h"

#include <functional>
#include <optional>

namespace readerlink {

namespace {

constexpr char PollProbe = 0x30;
constexpr char PollInfo = 0x55;
constexpr char PollFirstRecord = 0x04;
constexpr char PollNextRecord = 0x00;

constexpr int ProbeWait = 550;
constexpr int ReplyWait = 25;
constexpr int InfoReplyMinimum = 6;

// A reply not yet whole when its wait is over gets this much longer for its
// missing bytes: a reader behind a USB serial adapter answers up to the
// adapter's latency timer (16 ms as delivered) late, and a busy PC reads late.
constexpr int LateReplyMs = 200;
constexpr int LateStepMs = 1;
// The info reply's length is the reader's own: it is whole once this long
// has passed without a further byte, longer than an adapter holds a reply.
constexpr int InfoQuietMs = 20;

enum class Ending { EndRecord, LinkFailure, TooMany };

// Marks the transfer as running for the window that started it.
class RunningTransfer {
public:
    explicit RunningTransfer(TransferControl* control)
        : m_control(control)
    {
        if (m_control)
            m_control->running = true;
    }
    ~RunningTransfer()
    {
        if (m_control)
            m_control->running = false;
    }
    RunningTransfer(const RunningTransfer&) = delete;
    RunningTransfer& operator=(const RunningTransfer&) = delete;

private:
    TransferControl* m_control;
};

class PollSession {
public:
    PollSession(platform::SerialPort& port, const PollOptions& options)
        : m_port(port)
        , m_options(options)
    {
    }

    // Sends one request byte and waits for the reply; false when the window
    // asked to stop meanwhile. The write returns once the byte is on the
    // wire, so the wait counts from there.
    bool request(char byte, bool emptyInputFirst, int wait)
    {
        if (emptyInputFirst)
            m_port.purgeInput();
        m_port.write(QByteArray(1, byte));
        Delay(wait);
        return !stopRequested();
    }

    // After a request's wait: the reply, given up to LateReplyMs more until
    // whole(reply, ms since its last byte came) holds. Nothing when the
    // window asked to stop meanwhile. A prompt reader's reply is whole at
    // once and adds no wait.
    std::optional<QByteArray> awaitReply(const std::function<bool(const QByteArray&, qint64)>& whole)
    {
        QByteArray reply = m_port.readAll();
        const qint64 start = platform::Ticks();
        const auto waited = [start] { return platform::Ticks() - start; };
        qint64 lastByteAt = 0;
        while (!whole(reply, waited() - lastByteAt) && waited() < LateReplyMs) {
            Delay(LateStepMs);
            if (stopRequested())
                return std::nullopt;
            if (m_port.bytesWaiting() > 0) {
                reply += m_port.readAll();
                lastByteAt = waited();
            }
        }
        return reply;
    }

    // The info reply has no set length: at least 6 bytes, then a pause.
    std::optional<QByteArray> awaitInfo()
    {
        return awaitReply([](const QByteArray& reply, qint64 quietMs) {
            return reply.size() >= InfoReplyMinimum && quietMs >= InfoQuietMs;
        });
    }

    std::optional<QByteArray> awaitRecord()
    {
        return awaitReply([](const QByteArray& reply, qint64) { return IsWholePolledRecord(reply); });
    }

    bool stopRequested() const { return m_options.control && m_options.control->stopRequested; }

    void showCount(int count)
    {
        if (m_options.progress)
            m_options.progress->setRecordCount(count);
    }

    void notify(const QString& text, const std::optional<QString>& title, platform::MsgIcon icon)
    {
        platform::ShowMessage(m_options.messageParent, text, title, icon);
    }

private:
    platform::SerialPort& m_port;
    const PollOptions& m_options;
};

} // namespace

void PollRecords(platform::SerialPort& port, PollResult& results, const PollOptions& options)
{
    RunningTransfer running(options.control);
    PollSession session(port, options);
    // The window's close key: the transfer ends here and hands nothing on.
    auto stop = [&] {
        results = PollResult();
        results.stopped = true;
        port.close();
    };

    port.close();
    if (!port.isOpen()) {
        port.setSettings(QStringLiteral("9600,n,8,1"));
        port.setPortNumber(options.comPort.trimmed().toInt());
        port.open();
    }

    // Only the size of the probe's reply matters: it tells the layout.
    if (!session.request(PollProbe, true, ProbeWait))
        return stop();
    const RecordLayout layout =
        port.bytesWaiting() >= ContactProbeMinimum ? RecordLayout::Contact : RecordLayout::Rfid;

    if (!session.request(PollInfo, true, ReplyWait))
        return stop();
    const std::optional<QByteArray> info = session.awaitInfo();
    if (!info)
        return stop();
    if (info->size() < InfoReplyMinimum) {
        session.notify(QStringLiteral("통신실패"), std::nullopt, platform::MsgIcon::None);
        return;
    }
    results.readerNumber = ReplyReaderNumber(*info).trimmed();
    results.recordCount = QString::number(ReplyRecordCount(*info));
    results.status = QStringLiteral("정상적인 통신");
    results.readerKind = layout == RecordLayout::Contact ? QStringLiteral("설비모델:접촉형설비")
                                                         : QStringLiteral("설비모델:RFID");

    Ending ending = Ending::EndRecord;
    // The first record is asked for without emptying the input: the info
    // reply has just been read.
    bool first = true;
    for (;;) {
        const bool goOn = first ? session.request(PollFirstRecord, false, ReplyWait)
                                : session.request(PollNextRecord, true, ReplyWait);
        const std::optional<QByteArray> reply = goOn ? session.awaitRecord() : std::nullopt;
        if (!reply)
            return stop();
        first = false;
        const QString line = DecodePolledRecord(*reply, layout, platform::Now());
        if (line == QLatin1String("FF"))
            break;
        if (line.isEmpty()) {
            ending = Ending::LinkFailure;
            break;
        }
        if (results.records.size() == MaxPolledRecords) {
            // The list is full: this record is not kept, the reader is polled
            // once more, whatever that brings, and the download ends.
            if (!session.request(PollNextRecord, true, ReplyWait) || !session.awaitRecord())
                return stop();
            ending = Ending::TooMany;
            break;
        }
        results.records.append(line);
        results.lastIndex = 3 + static_cast<int>(results.records.size());
        session.showCount(static_cast<int>(results.records.size()));
    }

    if (ending == Ending::LinkFailure)
        results.lastIndex = 0;
    port.write(ClockWriteBack(platform::Now()));
    port.close();

    if (ending == Ending::LinkFailure) {
        session.notify(QStringLiteral("통신실패이오니 다시 연결하세요"), platform::InfoTitle,
                       platform::MsgIcon::Information);
    } else if (ending == Ending::TooMany) {
        results.tooMany = true;
        session.notify(TooManyRecordsText, platform::InfoTitle,
                       platform::MsgIcon::Information);
    }
}

} // namespace readerlink
