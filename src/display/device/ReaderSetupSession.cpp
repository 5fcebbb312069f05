/*
 * Drives the display reader's set-up commands over one serial port owned by the settings window.
 * Each public command checks the port (and, for text commands, the code page), records the awaited
 * operation in m_pending and sends a frame; OnReceived then routes the next bytes by m_pending to
 * a signal or a notice. The font upload runs through m_font, which sends one packet per reader
 * acknowledgement and reports steps that FontReply turns into progress or an end. EndFontTransfer
 * clears m_pending and closes the port, and any later send replaces whatever was pending.
 */
#include "display/device/ReaderSetupSession.h"

#include "display/device/FontLibrary.h"
#include "display/device/MachineInfoStore.h"
#include "display/device/ReaderSetupFrames.h"
#include "display/device/SessionEnd.h"
#include "link/DownloadNotices.h"
#include "link/FrameProtocol.h"
#include "link/Send.h"
#include "link/TransferSilence.h"
#include "platform/CodePage.h"
#include "platform/Database.h"
#include "platform/SerialPort.h"

#include <cstdio>

namespace displaydevice {

namespace SetupTexts {

QString PortNotOpened(const QString& comPort)
{
    return readerlink::PortNotOpenedLine(comPort);
}

QString FontPacketRefused(int packet)
{
    return QStringLiteral("글꼴 다운로드 실패: 리더기가 패킷 %1/%2을(를) 받지 않았습니다.")
        .arg(packet + 1)
        .arg(FontPacketCount);
}

} // namespace SetupTexts

namespace {

// Pairs a write operation with its success and failure notices, holding references to the
// SetupTexts strings rather than copies.
struct WriteNotices {
    PendingOperation operation;
    const QString& accepted;
    const QString& refused;
};

// OnReceived finds a write's notices here by operation, so a new write command needs a row here as
// well as a case there.
const WriteNotices WriteReplies[] = {
    {PendingOperation::ClockWrite, SetupTexts::ClockWritten, SetupTexts::ClockNotWritten},
    {PendingOperation::ReaderNumberWrite, SetupTexts::NumberWritten, SetupTexts::NumberNotWritten},
    {PendingOperation::MachineInfoWrite, SetupTexts::MachineInfoWritten, SetupTexts::MachineInfoNotWritten},
};

} // namespace

ReaderSetupSession::ReaderSetupSession(platform::SerialPort& port, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_font(port)
{
    // All replies come through this one slot; what they mean depends only on m_pending at that
    // moment.
    connect(&m_port, &platform::SerialPort::received, this, &ReaderSetupSession::OnReceived);
    // When m_font calls its silence handler, the font transfer ends like any other, with the
    // silence notice and a closed port.
    m_font.SetSilenceHandler([this] { EndFontTransfer(readerlink::ReaderSilentText); });
}

bool ReaderSetupSession::PortCheck(const QString& comPort)
{
    // A port that is already open is used as it is, even when comPort names another one.
    if (!m_port.isOpen())
        readerlink::OpenFramePort(m_port, comPort);
    if (m_port.isOpen())
        return true;
    emit notice(SetupTexts::PortNotOpened(comPort));
    return false;
}

bool ReaderSetupSession::Send(PendingOperation operation, const QByteArray& frame, int threshold)
{
    // m_pending is set even when the write then fails, so bytes that still arrive are read as this
    // operation's reply.
    m_pending = operation;
    // Any font upload in m_font is forgotten before the new frame goes out, keeping one awaited
    // operation at a time.
    m_font.Forget();
    // The threshold passed on is the byte count of the expected reply: ReaderAckLength for writes,
    // the reply length for reads.
    return readerlink::SendBuffer(m_port, frame, threshold);
}

void ReaderSetupSession::ClockWrite(const QString& comPort, const QDateTime& now)
{
    if (PortCheck(comPort))
        Send(PendingOperation::ClockWrite, CmdSetClock(now), readerlink::ReaderAckLength);
}

void ReaderSetupSession::ClockRead(const QString& comPort)
{
    if (PortCheck(comPort))
        Send(PendingOperation::ClockRead, readerlink::FixedFrame(readerlink::CmdReadClock),
             readerlink::ClockReplyLength);
}

bool ReaderSetupSession::CodePageCheck()
{
    const platform::CodePage codePage = platform::CodePage::Current();
    if (codePage.isKnown())
        return true;
    emit notice(readerlink::UnknownCodePageText(codePage.name()));
    return false;
}

void ReaderSetupSession::ReaderNumberWrite(const QString& comPort, const QString& number)
{
    // The code page is checked first, so an unknown code page gives its notice without the port
    // being opened.
    if (CodePageCheck() && PortCheck(comPort))
        Send(PendingOperation::ReaderNumberWrite, CmdSetReaderNumber(number, platform::CodePage::Current()),
             readerlink::ReaderAckLength);
}

void ReaderSetupSession::ReaderNumberRead(const QString& comPort)
{
    if (CodePageCheck() && PortCheck(comPort))
        Send(PendingOperation::ReaderNumberRead, readerlink::FixedFrame(readerlink::CmdReadReaderNumber),
             readerlink::ReaderNumberReplyLength);
}

void ReaderSetupSession::RecordCountRead(const QString& comPort)
{
    if (PortCheck(comPort))
        Send(PendingOperation::RecordCountRead, readerlink::FixedFrame(readerlink::CmdReadRecordCount),
             readerlink::RecordCountReplyLength);
}

void ReaderSetupSession::MachineInfoWrite(const QString& comPort, const QString& line1, const QString& line2,
                                          const std::shared_ptr<platform::Database>& db)
{
    if (!CodePageCheck() || !PortCheck(comPort)
        || !Send(PendingOperation::MachineInfoWrite, CmdMachineInfo(line1, line2, platform::CodePage::Current()),
                 readerlink::ReaderAckLength))
        return;
    // Once the frame went out it is kept whatever the reader answers, as the
    // settings window's save keeps it; a frame never sent changes nothing.
    try {
        StoreMachineInfo(db, line1, line2);
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: machine information not stored: %s\n", error.what());
    }
}

void ReaderSetupSession::FontLibraryWrite(const QString& comPort, const QString& fontFile)
{
    QString problem;
    // The file is read and checked before the port, so a bad file is reported without touching the
    // port.
    const std::optional<QByteArray> font = ReadFontLibrary(fontFile, &problem);
    if (!font) {
        // Here fontTransferEnded comes before the notice, as in EndFontTransfer; a port failure
        // gives PortCheck's notice first.
        emit fontTransferEnded();
        emit notice(problem);
        return;
    }
    if (!PortCheck(comPort)) {
        emit fontTransferEnded();
        return;
    }
    // Set directly rather than through Send, because the packets go out through m_font.Start and
    // not SendBuffer.
    m_pending = PendingOperation::FontLibraryWrite;
    m_font.Start(BuildFontBlocks(*font));
}

void ReaderSetupSession::SessionEnd(const QString& comPort)
{
    // m_pending is left unchanged, so a late reply to the pending operation is still handled.
    displaydevice::SessionEnd(m_port, comPort);
}

void ReaderSetupSession::OnReceived()
{
    const QByteArray bytes = m_port.readAll();
    const readerlink::ReplyView reply(bytes);
    // Read replies are answered with the host ack; write replies get none.
    const auto hostAck = [this] { readerlink::SendBuffer(m_port, readerlink::HostAck(), 0); };
    switch (m_pending) {
    case PendingOperation::None:
        return;
    case PendingOperation::FontLibraryWrite:
        FontReply(bytes);
        return;
    case PendingOperation::RecordCountRead:
        // When no count can be taken from the reply, no signal is emitted, yet the host ack still
        // goes out.
        if (const auto count = readerlink::RecordCountOf(reply))
            emit recordCountRead(QString::number(*count));
        hostAck();
        return;
    case PendingOperation::ReaderNumberRead:
        if (const auto number = readerlink::ReaderNumberFieldOf(reply))
            emit readerNumberRead(*number);
        hostAck();
        return;
    case PendingOperation::ClockRead:
        if (const auto clock = ClockTextOf(reply))
            emit clockRead(*clock);
        hostAck();
        return;
    case PendingOperation::ClockWrite:
    case PendingOperation::ReaderNumberWrite:
    case PendingOperation::MachineInfoWrite:
        // Judged once: bytes the reader sends after its answer raise nothing.
        m_port.setReceiveThreshold(0);
        for (const WriteNotices& write : WriteReplies)
            if (write.operation == m_pending)
                emit notice(readerlink::IsReaderAck(bytes) ? write.accepted : write.refused);
        return;
    }
}

void ReaderSetupSession::FontReply(const QByteArray& bytes)
{
    // m_font both judges the reply and sends the next packet; the step tells which happened and
    // the packet index, counted from 0.
    const readerlink::BulkHandshake::Step step = m_font.Received(bytes);
    switch (step.event) {
    case readerlink::BulkHandshake::Event::Ignored:
    case readerlink::BulkHandshake::Event::FirstPacketSent:
        return;
    case readerlink::BulkHandshake::Event::NextPacketSent:
        emit fontProgress(step.packet + 1);
        return;
    case readerlink::BulkHandshake::Event::Refused:
        EndFontTransfer(SetupTexts::FontPacketRefused(step.packet));
        return;
    case readerlink::BulkHandshake::Event::LastReply:
        // A last reply that is not an acceptance is shown as a refusal of that packet: index 1023
        // reads as packet 1024/1024.
        EndFontTransfer(step.accepted ? SetupTexts::FontLibraryWritten : SetupTexts::FontPacketRefused(step.packet));
        return;
    }
}

void ReaderSetupSession::EndFontTransfer(const QString& text)
{
    // Clearing m_pending first makes any bytes that still arrive drop out at the None case.
    m_pending = PendingOperation::None;
    // The upload has stopped listening; closing hands what is still buffered to the device first.
    m_port.close();
    emit fontTransferEnded();
    emit notice(text);
}

} // namespace displaydevice
