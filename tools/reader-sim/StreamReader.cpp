/*
 * Plays the stream reader, which sends its whole memory at once when asked. A start byte makes
 * sendMemory build the header, 96-byte record pages and a ten-byte 0xFF end marker as a queue of
 * pieces. It then sends them in one write, or one piece per single-shot timer tick when a page gap
 * is set. After a full transfer, m_awaitingClock routes every following read to takeClockBytes
 * until five clock bytes are in. The switches that readOptions fills either cut the transfer short
 * or change the number it sends.
 */
#include "StreamReader.h"

#include "Line.h"
#include "ReaderBytes.h"

#include <QCommandLineParser>
#include <QTimer>

namespace {

constexpr char Wake = 0x30;
constexpr char Start = 0x55;
constexpr int PageSize = 96;
constexpr int ClockSize = 5;
constexpr int MarkerSize = 10;

} // namespace

void StreamReader::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("empty-header"),
                      QStringLiteral("Stream: the header announces no records and nothing follows it.")});
    parser.addOption({QStringLiteral("zero-low-byte"),
                      QStringLiteral("Stream: the reader number's low byte is sent as 00.")});
    parser.addOption({QStringLiteral("short-after"),
                      QStringLiteral("Stream: send only the first k records (all are announced), then the end."),
                      QStringLiteral("k")});
    parser.addOption({QStringLiteral("short-header"),
                      QStringLiteral("Stream: send only the first k bytes of the header, then nothing."),
                      QStringLiteral("k")});
    parser.addOption({QStringLiteral("page-gap"),
                      QStringLiteral("Stream: ms between header, pages and end marker (default 0: one piece)."),
                      QStringLiteral("ms")});
}

bool StreamReader::readOptions(const QCommandLineParser& parser, Options& options, QString& error)
{
    options.emptyHeader = parser.isSet(QStringLiteral("empty-header"));
    options.zeroLowByte = parser.isSet(QStringLiteral("zero-low-byte"));
    return ReadNumberOption(parser, QStringLiteral("short-after"), options.shortAfter, error)
        && ReadNumberOption(parser, QStringLiteral("page-gap"), options.pageGap, error)
        && ReadNumberOption(parser, QStringLiteral("short-header"), options.shortHeader, error);
}

StreamReader::StreamReader(Line& line, const Fixture& fixture, const Options& options)
    : SimulatedReader(line)
    , m_fixture(fixture)
    , m_options(options)
    , m_number(static_cast<quint16>(fixture.reader.toUInt(nullptr, 16)))
    , m_timer(new QTimer(&line))
{
    // Clearing the low byte turns 0x1A2B into 0x1A00.
    if (m_options.zeroLowByte)
        m_number &= 0xFF00;
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { sendNextPiece(); });
}

void StreamReader::received(const QByteArray& bytes)
{
    // While the clock is awaited, every read counts as clock bytes, even a wake or start byte.
    if (m_awaitingClock) {
        takeClockBytes(bytes);
        return;
    }
    for (const char byte : bytes) {
        if (byte == Wake) {
            line().note(QStringLiteral("woken"));
        } else if (byte == Start) {
            sendMemory();
        } else {
            line().note(QStringLiteral("unknown byte %1").arg(static_cast<quint8>(byte), 2, 16, QLatin1Char('0')));
        }
    }
}

QByteArray StreamReader::header() const
{
    // Three records announce 24, sent as 00 00 18 in bytes 2 to 4; bytes 5 to 7 stay 0.
    const quint32 announced = m_options.emptyHeader ? 0 : static_cast<quint32>(m_fixture.records.size() * 8);
    QByteArray bytes(8, '\0');
    bytes[0] = static_cast<char>(m_number >> 8);
    bytes[1] = static_cast<char>(m_number & 0xFF);
    bytes[2] = static_cast<char>((announced >> 16) & 0xFF);
    bytes[3] = static_cast<char>((announced >> 8) & 0xFF);
    bytes[4] = static_cast<char>(announced & 0xFF);
    return bytes;
}

QByteArray StreamReader::recordBytes(const FixtureRecord& record) const
{
    if (!record.raw.isEmpty())
        return record.raw;
    QByteArray bytes(8, '\0');
    bytes[0] = Bcd(record.minute);
    bytes[1] = Bcd(record.hour);
    bytes[2] = Bcd(record.day);
    // The month is a plain binary number, not BCD: 12 gives 0x0C.
    bytes[3] = static_cast<char>(record.month);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((record.card >> (8 * (3 - i))) & 0xFF);
    return bytes;
}

void StreamReader::sendMemory()
{
    // Stopping the timer and emptying the queue means a second start byte begins the transfer
    // again from the header.
    m_timer->stop();
    m_pieces.clear();
    // A short header of 0 to 7 bytes is sent alone, and no clock is awaited afterwards; a value of
    // 8 or more sends the full memory.
    if (m_options.shortHeader >= 0 && m_options.shortHeader < 8) {
        line().note(QStringLiteral("sending %1 header bytes only").arg(m_options.shortHeader));
        line().send(header().left(m_options.shortHeader));
        return;
    }
    m_pieces << header();
    // An empty header sends only the header, with no pages, no end marker and no wait for a clock.
    if (!m_options.emptyHeader) {
        qsizetype sent = m_fixture.records.size();
        if (m_options.shortAfter >= 0 && m_options.shortAfter < sent) {
            sent = m_options.shortAfter;
            line().note(QStringLiteral("sending %1 of %2 records").arg(sent).arg(m_fixture.records.size()));
        }
        QByteArray page;
        // Eight-byte records fill a page every 12 records; raw records of another length shift the
        // page boundaries.
        for (qsizetype i = 0; i < sent; ++i) {
            page += recordBytes(m_fixture.records[i]);
            if (page.size() >= PageSize) {
                m_pieces << page.left(PageSize);
                page.remove(0, PageSize);
            }
        }
        if (!page.isEmpty()) {
            // The last page is padded with 0xFF up to 96 bytes: three records (24 bytes) get 72
            // bytes of padding.
            page += QByteArray(PageSize - page.size() % PageSize, '\xFF');
            m_pieces << page;
        }
        m_pieces << QByteArray(MarkerSize, '\xFF');
        // The clock wait starts before the first byte goes out, so the PC's clock write cannot be
        // mistaken for requests.
        m_awaitingClock = true;
        m_clock.clear();
    }
    if (m_options.pageGap == 0) {
        QByteArray all;
        for (const QByteArray& piece : std::as_const(m_pieces))
            all += piece;
        m_pieces.clear();
        line().send(all);
        return;
    }
    // The first piece goes at once; each later piece follows pageGap milliseconds after the one
    // before.
    sendNextPiece();
}

void StreamReader::sendNextPiece()
{
    if (m_pieces.isEmpty())
        return;
    line().send(m_pieces.takeFirst());
    if (!m_pieces.isEmpty())
        m_timer->start(m_options.pageGap);
}

void StreamReader::takeClockBytes(const QByteArray& bytes)
{
    // Clock bytes may arrive split across reads, for example three and then two; more than five in
    // total no longer read as a clock.
    m_clock += bytes;
    if (m_clock.size() < ClockSize)
        return;
    // The wait ends even if the bytes do not read as a clock, so later reads go back to wake and
    // start handling.
    m_awaitingClock = false;
    SetClockFromBytes(line(), m_clock, m_fixture.clock);
}
