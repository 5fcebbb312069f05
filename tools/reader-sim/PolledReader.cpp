/*
 * Answers the contact and RFID readers' one-byte requests from the fixture. received treats a read
 * of exactly five bytes as a clock write; any other read is answered byte by byte. Record requests
 * walk the fixture in order through m_next and, once the records run out, give the end record for
 * every request after that. m_recordReplies counts every record request over the whole run, so the
 * fault switches that addOptions declares and readOptions fills hit the k-th record reply.
 */
#include "PolledReader.h"

#include "Line.h"
#include "ReaderBytes.h"

#include <QCommandLineParser>

namespace {

constexpr char Probe = 0x30;
constexpr char Info = 0x55;
constexpr char FirstRecord = 0x04;
constexpr char NextRecord = 0x00;
// A generated record takes nine bytes; raw fixture records keep their own length.
constexpr int RecordSize = 9;
constexpr int ClockSize = 5;

} // namespace

void PolledReader::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("probe-size"),
                      QStringLiteral("Contact/RFID: bytes answering the probe (default 32 contact, 16 RFID)."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("info-length"),
                      QStringLiteral("Contact/RFID: bytes of the info reply (default 16)."), QStringLiteral("m")});
    parser.addOption({QStringLiteral("short-at"),
                      QStringLiteral("Contact/RFID: cut record reply k (from 1) to len bytes (default 5)."),
                      QStringLiteral("k[:len]")});
    parser.addOption({QStringLiteral("missing-at"),
                      QStringLiteral("Contact/RFID: send no reply to record request k (from 1)."),
                      QStringLiteral("k")});
}

bool PolledReader::readOptions(const QCommandLineParser& parser, Options& options, QString& error)
{
    // Each switch that is not given keeps its default. Given ones must be 0 or more, so
    // --probe-size cannot bring back the -1 that picks a size by kind, and a missing-at of 0 never
    // matches, because the reply counter starts at 1.
    if (!ReadNumberOption(parser, QStringLiteral("probe-size"), options.probeSize, error)
        || !ReadNumberOption(parser, QStringLiteral("info-length"), options.infoLength, error)
        || !ReadNumberOption(parser, QStringLiteral("missing-at"), options.missingAt, error))
        return false;
    if (parser.isSet(QStringLiteral("short-at"))) {
        // "3:4" cuts reply 3 to 4 bytes, and a plain "3" keeps the default length of 5; "3:4:5", a
        // k below 1 or a negative length are refused.
        const QStringList parts = parser.value(QStringLiteral("short-at")).split(QLatin1Char(':'));
        bool ok = parts.size() <= 2;
        if (ok)
            options.shortAt = parts[0].toInt(&ok);
        if (ok && parts.size() == 2)
            options.shortLength = parts[1].toInt(&ok);
        if (!ok || options.shortAt < 1 || options.shortLength < 0) {
            error = QStringLiteral("--short-at needs k or k:len");
            return false;
        }
    }
    return true;
}

PolledReader::PolledReader(Line& line, const Fixture& fixture, Kind kind, const Options& options)
    : SimulatedReader(line)
    , m_fixture(fixture)
    , m_kind(kind)
    , m_options(options)
    , m_number(static_cast<quint16>(fixture.reader.toUInt(nullptr, 16)))
{
    // A probe size of -1 becomes the default for the kind: 32 bytes for a contact reader, 16 for
    // an RFID reader.
    if (m_options.probeSize < 0)
        m_options.probeSize = kind == Kind::Contact ? 32 : 16;
}

void PolledReader::received(const QByteArray& bytes)
{
    // The PC's requests are single bytes with a wait after each; five bytes
    // in one piece are its clock.
    if (bytes.size() == ClockSize) {
        setClock(bytes);
        return;
    }
    for (const char request : bytes) {
        switch (request) {
        case Probe: {
            // Filler counts up from 0x20 and wraps every 0x5F bytes, so byte i is 0x20 + i % 95; a
            // 32-byte probe answer runs from 0x20 to 0x3F.
            QByteArray reply(m_options.probeSize, '\0');
            for (int i = 0; i < reply.size(); ++i)
                reply[i] = static_cast<char>(0x20 + i % 0x5F);
            line().send(reply);
            break;
        }
        case Info:
            line().send(infoReply());
            break;
        case FirstRecord:
            m_next = 0;
            answerRecord();
            break;
        case NextRecord:
            answerRecord();
            break;
        default:
            // An unknown request byte is only noted, and nothing is sent back for it.
            line().note(QStringLiteral("unknown request %1").arg(static_cast<quint8>(request), 2, 16, QLatin1Char('0')));
        }
    }
}

QByteArray PolledReader::infoReply() const
{
    const int m = m_options.infoLength;
    QByteArray reply(m, '\0');
    if (m > 0)
        reply[0] = Info;
    // The reader counts the bytes of its records, eight per record.
    const auto announced = static_cast<quint16>(m_fixture.records.size() * 8);
    if (m > 4) {
        reply[3] = static_cast<char>(announced >> 8);
        reply[4] = static_cast<char>(announced & 0xFF);
    }
    // With the default length of 16, the number lands in bytes 8 and 9.
    if (m >= 8) {
        reply[m - 8] = static_cast<char>(m_number >> 8);
        reply[m - 7] = static_cast<char>(m_number & 0xFF);
    }
    return reply;
}

QByteArray PolledReader::recordBytes(const FixtureRecord& record) const
{
    // Raw bytes go out whatever their length, and the kind's own encoding is skipped.
    if (!record.raw.isEmpty())
        return record.raw;
    QByteArray reply(RecordSize, '\0');
    reply[1] = Bcd(record.minute);
    reply[2] = Bcd(record.hour);
    reply[3] = Bcd(record.day);
    // On an RFID reader, key 3 and month 12 give 0x3C: the key fills the high digit and the month
    // the low one.
    reply[4] = m_kind == Kind::Contact ? Bcd(record.month)
                                       : static_cast<char>((record.key << 4) | (record.month & 0x0F));
    // The card goes least significant byte first: 0x12345678 gives 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        reply[5 + i] = static_cast<char>((record.card >> (8 * i)) & 0xFF);
    return reply;
}

void PolledReader::answerRecord()
{
    // Counted before the fault checks, so the first record request is 1; a first-record request
    // moves m_next back to 0 but does not reset this count.
    ++m_recordReplies;
    QByteArray reply;
    // The record is taken even when its reply is then dropped, so the next request gets the record
    // after it.
    if (m_next < m_fixture.records.size())
        reply = recordBytes(m_fixture.records[m_next++]);
    else
        reply = QByteArray(RecordSize, static_cast<char>(0xFF));
    if (m_recordReplies == m_options.missingAt) {
        line().note(QStringLiteral("no reply to record request %1").arg(m_recordReplies));
        return;
    }
    if (m_recordReplies == m_options.shortAt) {
        line().note(QStringLiteral("record reply %1 cut to %2 bytes").arg(m_recordReplies).arg(m_options.shortLength));
        // A length at or past the reply's size leaves it whole; a length of 0 leaves it empty, and
        // Line::send then sends nothing.
        reply.truncate(m_options.shortLength);
    }
    line().send(reply);
}

void PolledReader::setClock(const QByteArray& bytes)
{
    // The clock that is set lives in this reader's copy of the fixture.
    SetClockFromBytes(line(), bytes, m_fixture.clock);
}
