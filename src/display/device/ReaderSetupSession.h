#pragma once

#include "link/BulkUpload.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {
class Database;
class SerialPort;
}

namespace displaydevice {

// The notices of the set-up commands (title "瓊刻").
namespace SetupTexts {
inline const QString NumberWritten = QStringLiteral("샙포긍뵀苟潼냥묘！");
inline const QString NumberNotWritten = QStringLiteral("샙포긍뵀苟潼呵겨！");
inline const QString ClockWritten = QStringLiteral("珂쇌叫攣供귄！");
inline const QString ClockNotWritten = QStringLiteral("珂쇌叫攣呵겨！");
inline const QString MachineInfoWritten = QStringLiteral("샙포斤口苟潼냥묘！");
inline const QString MachineInfoNotWritten = QStringLiteral("샙포斤口苟潼呵겨！");
inline const QString FontLibraryWritten = QStringLiteral("俚욋苟潼供귄");
QString PortNotOpened(const QString& comPort);
// packet: from 0.
QString FontPacketRefused(int packet);
} // namespace SetupTexts

// The operation whose reply the settings window awaits.
enum class PendingOperation {
    None,              // nothing awaited: bytes that come are dropped
    ClockWrite,        // ReaderAck to CmdSetClock
    ClockRead,         // ClockReply
    ReaderNumberWrite, // ReaderAck to CmdSetReaderNumber
    ReaderNumberRead,  // ReaderNumberReply
    RecordCountRead,   // RecordCountReply
    MachineInfoWrite,  // ReaderAck to CmdMachineInfo
    FontLibraryWrite,  // the bulk handshake, then each font packet's ReaderAck
};

// The display reader's set-up on the settings window's own port: each
// command sends its frame and returns; the reply arrives in the port's
// receive event and is told through the signals. One operation is awaited at
// a time: a new send empties the input and replaces the one pending, so late
// bytes of the old reply count for the new one, as the reader cannot tell.
//
// A command opens the port (57600,n,8,1 on comPort) when it is closed; when
// it cannot, nothing is sent and notice() says so.
class ReaderSetupSession : public QObject {
    Q_OBJECT
public:
    explicit ReaderSetupSession(platform::SerialPort& port, QObject* parent = nullptr);

    void ClockWrite(const QString& comPort, const QDateTime& now);
    void ClockRead(const QString& comPort);
    void ReaderNumberWrite(const QString& comPort, const QString& number);
    void ReaderNumberRead(const QString& comPort);
    void RecordCountRead(const QString& comPort);
    // Sends the two lines and, whatever the reader answers, keeps them in
    // gtsys.zwjm (a failing update is only logged: the frame is out already).
    void MachineInfoWrite(const QString& comPort, const QString& line1, const QString& line2,
                          const std::shared_ptr<platform::Database>& db);
    // The font library of fontFile in 1,024 packets, one per ReaderAck. The
    // file is read and checked before anything is sent. fontTransferEnded()
    // follows on every path, also when the transfer cannot start; success is
    // told only after the reader has acknowledged the last packet, and a
    // refused packet ends the transfer with a notice.
    void FontLibraryWrite(const QString& comPort, const QString& fontFile);
    // CmdEndCommunication; the pending operation stays as it is.
    void SessionEnd(const QString& comPort);

    PendingOperation pending() const { return m_pending; }

signals:
    void clockRead(const QString& text);       // "yy-MM-dd HH:mm:ss" as the reader sent it
    void readerNumberRead(const QString& text); // the 8 bytes, zero bytes as blanks, untrimmed
    void recordCountRead(const QString& text);  // decimal
    void notice(const QString& text);
    // A font packet has gone out: the progress, 2 to 1,024 (the packet's
    // index + 1; the first packet changes nothing).
    void fontProgress(int value);
    void fontTransferEnded();

private:
    // Opens the port when closed; false (and a notice) when it stays closed.
    bool PortCheck(const QString& comPort);
    // False, with a notice, when the code page of the reader's texts is unknown.
    bool CodePageCheck();
    // False when the frame could not be written.
    bool Send(PendingOperation operation, const QByteArray& frame, int threshold);
    void OnReceived();
    void FontReply(const QByteArray& bytes);
    void EndFontTransfer(const QString& text);

    platform::SerialPort& m_port;
    PendingOperation m_pending = PendingOperation::None;
    readerlink::BulkUpload m_font;
};

} // namespace displaydevice
