/*
 * Simulates the display reader's side of the serial protocol over a Line. received gathers
 * incoming bytes into whole frames, checks each frame's complement byte and checksum, and passes
 * it to handleFrame. handleFrame numbers the frame from 1. It answers setting commands with a
 * single 00 byte and reads with a data reply led by 00, and it starts uploads. The first block of
 * an upload answers the upload frame, and each later block waits for a HostAck byte. The
 * command-line options read by readOptions inject faults keyed by frame or block number, and the
 * fixture's records and clock change as commands arrive.
 */
#include "DisplayReader.h"

#include "Line.h"
#include "ReaderBytes.h"

#include <QCommandLineParser>

#include <iconv.h>

namespace {

// Each frame starts with an 8-byte header: the code, the code's complement to FF, then big-endian
// words for payload length, packet count and packet index. One checksum byte follows the payload.
constexpr int HeaderSize = 8;
constexpr int RecordsPerBlock = 16;
constexpr int NumberSize = 8;
// Sent alone, as the whole answer, to a frame picked by --refuse.
constexpr char Refusal = 0x15;
constexpr int BulkReplySize = 265;

enum Code : quint8 {
    SetClock = 0x01,
    SetReaderNumber = 0x02,
    ArchiveSummary = 0x03,
    FinishUpload = 0x04,
    Personnel = 0x05,
    Events = 0x06,
    CheckpointCards = 0x07,
    Plans = 0x08,
    CheckpointTimes = 0x09,
    FontBlock = 0x0A,
    CheckpointNames = 0x0C,
    MachineInfo = 0x0E,
    ReadClock = 0xA1,
    ReadReaderNumber = 0xA3,
    UploadRecords = 0xAA,
    ReadRecordCount = 0xAB,
    EndCommunication = 0xAD,
    BeginBulk = 0xAE,
};

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Code 10 gives "0A".
QString CodeName(quint8 code)
{
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

quint16 Word(const QByteArray& bytes, int at)
{
    // Big-endian: the bytes 01 09 give 265.
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

void PutWord(QByteArray& bytes, int at, int value)
{
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// The sum of every byte but the second, modulo 256.
char Checksum(const QByteArray& bytes)
{
    // Callers pass the bytes without the checksum byte itself; the skipped second byte is the
    // code's complement.
    unsigned sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (i != 1)
            sum += static_cast<quint8>(bytes[i]);
    return static_cast<char>(sum & 0xFF);
}

QByteArray ToCodePage(const QString& text, const QString& codePage)
{
    iconv_t cd = iconv_open(codePage.toLatin1().constData(), "UTF-8");
    // If iconv does not know the code page, the text falls back to Latin-1.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();
    QByteArray in = text.toUtf8();
    // The buffer holds twice the UTF-8 size plus 8 bytes; the result of iconv is not checked, and
    // out is cut to the bytes written.
    QByteArray out(in.size() * 2 + 8, '\0');
    char* src = in.data();
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.truncate(out.size() - static_cast<qsizetype>(dstLeft));
    return out;
}

QSet<int> ReadList(const QCommandLineParser& parser, const QString& name, bool& ok)
{
    QSet<int> numbers;
    if (!parser.isSet(name))
        return numbers;
    // A bad part clears ok, which is shared by all five lists and checked once in readOptions, so
    // any bad list fails with the one message.
    for (const QString& part : parser.value(name).split(QLatin1Char(','))) {
        bool partOk = false;
        const int k = part.toInt(&partOk);
        if (!partOk || k < 1)
            ok = false;
        numbers.insert(k);
    }
    return numbers;
}

} // namespace

void DisplayReader::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("refuse"),
                      QStringLiteral("Display: answer frames k,... (from 1) with the refusal byte 15."),
                      QStringLiteral("k,...")});
    parser.addOption({QStringLiteral("extra-byte"),
                      QStringLiteral("Display: add one byte 00 to the answer to frames k,... (from 1)."),
                      QStringLiteral("k,...")});
    parser.addOption({QStringLiteral("unanswered"),
                      QStringLiteral("Display: take frames k,... (from 1) and answer nothing."),
                      QStringLiteral("k,...")});
    parser.addOption({QStringLiteral("wrong-header"),
                      QStringLiteral("Display: begin upload blocks k,... (from 1) with 55 AA instead of AA 55."),
                      QStringLiteral("k,...")});
    parser.addOption({QStringLiteral("cut-final"),
                      QStringLiteral("Display: send upload blocks k,... (from 1) without their final byte."),
                      QStringLiteral("k,...")});
    parser.addOption({QStringLiteral("stop-at-block"),
                      QStringLiteral("Display: fall silent for good instead of sending upload block k (from 1)."),
                      QStringLiteral("k")});
    parser.addOption({QStringLiteral("announce"),
                      QStringLiteral("Display: report n records, whatever it holds; its blocks carry what it holds."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("fewer-records"),
                      QStringLiteral("Display: report every record it holds, but leave the last n out of its blocks."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("short-answer"),
                      QStringLiteral("Display: send only the first len bytes of the answer to frame k (from 1)."),
                      QStringLiteral("k:len")});
    parser.addOption({QStringLiteral("clear-on-finish"),
                      QStringLiteral("Display: forget the records on the finish-upload command.")});
    parser.addOption({QStringLiteral("dump"),
                      QStringLiteral("Display: write every frame's payload, in full, as a line of hex to this file."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("codepage"),
                      QStringLiteral("Display: the code page of the reader number text (default CP949)."),
                      QStringLiteral("name")});
}

bool DisplayReader::readOptions(const QCommandLineParser& parser, Options& options, QString& error)
{
    bool ok = true;
    options.refuse = ReadList(parser, QStringLiteral("refuse"), ok);
    options.extraByte = ReadList(parser, QStringLiteral("extra-byte"), ok);
    options.unanswered = ReadList(parser, QStringLiteral("unanswered"), ok);
    options.wrongHeader = ReadList(parser, QStringLiteral("wrong-header"), ok);
    options.cutFinal = ReadList(parser, QStringLiteral("cut-final"), ok);
    if (!ok) {
        error = QStringLiteral("--refuse, --extra-byte, --unanswered, --wrong-header and --cut-final need numbers "
                               "from 1, split by commas");
        return false;
    }
    if (!ReadNumberOption(parser, QStringLiteral("stop-at-block"), options.stopAtBlock, error, 1)
        || !ReadNumberOption(parser, QStringLiteral("announce"), options.announce, error, 0, 0xFFFF)
        || !ReadNumberOption(parser, QStringLiteral("fewer-records"), options.fewer, error, 1))
        return false;
    if (parser.isSet(QStringLiteral("short-answer"))) {
        const QStringList parts = parser.value(QStringLiteral("short-answer")).split(QLatin1Char(':'));
        bool lengthOk = false;
        if (parts.size() == 2) {
            // ok is still true at this point, since a false one has already returned.
            options.shortAnswer = parts[0].toInt(&ok);
            options.shortLength = parts[1].toInt(&lengthOk);
        }
        if (parts.size() != 2 || !ok || !lengthOk || options.shortAnswer < 1 || options.shortLength < 0) {
            error = QStringLiteral("--short-answer needs k:len, a frame from 1 and a length from 0");
            return false;
        }
    }
    options.clearOnFinish = parser.isSet(QStringLiteral("clear-on-finish"));
    if (parser.isSet(QStringLiteral("codepage")))
        options.codePage = parser.value(QStringLiteral("codepage"));
    options.dumpPath = parser.value(QStringLiteral("dump"));
    return true;
}

DisplayReader::DisplayReader(Line& line, const DisplayFixture& fixture, const Options& options)
    : SimulatedReader(line)
    , m_fixture(fixture)
    , m_options(options)
{
    // reader-bytes wins over the reader text. Either is then cut or zero-padded to 8 bytes: a
    // 10-byte number loses its last two bytes, and a 4-byte one gains four zero bytes.
    m_number = m_fixture.readerBytes.isEmpty() ? ToCodePage(m_fixture.readerText, m_options.codePage)
                                               : m_fixture.readerBytes;
    m_number = m_number.left(NumberSize).leftJustified(NumberSize, '\0');
    if (m_options.fewer > 0) {
        // The count still covers them: the blocks that would carry them come
        // short, or empty.
        if (m_options.announce < 0)
            m_options.announce = static_cast<int>(qMin<qsizetype>(m_fixture.records.size(), 0xFFFF));
        m_fixture.records.resize(qMax<qsizetype>(0, m_fixture.records.size() - m_options.fewer));
        line.note(QStringLiteral("%1 records left out of the blocks").arg(m_options.fewer));
    }
    if (!m_options.dumpPath.isEmpty()) {
        m_dump.setFileName(m_options.dumpPath);
        // Unbuffered, so each dump line is in the file as soon as it is written.
        if (!m_dump.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            line.note(QStringLiteral("cannot write the dump ") + m_options.dumpPath);
    }
}

void DisplayReader::dump(const QByteArray& frame)
{
    if (!m_dump.isOpen())
        return;
    // The line holds the code, the count word and the index word, then the payload without blanks,
    // e.g. "01 0001 0000 240517090830"; the complement, the length word and the checksum are left
    // out.
    const QByteArray payload = frame.mid(HeaderSize, Word(frame, 2));
    QByteArray text = frame.left(1).toHex() + ' ' + frame.mid(4, 2).toHex() + ' ' + frame.mid(6, 2).toHex();
    if (!payload.isEmpty())
        text += ' ' + payload.toHex();
    m_dump.write(text.toUpper() + '\n');
}

void DisplayReader::received(const QByteArray& bytes)
{
    // Once --stop-at-block has made the reader silent, all input is dropped for the rest of the
    // run.
    if (m_options.silent)
        return;
    m_input += bytes;
    // Bytes may arrive split, or several frames at once; each pass takes one whole frame off the
    // front, or returns to wait for more.
    while (!m_input.isEmpty()) {
        const auto code = static_cast<quint8>(m_input[0]);
        // No command has the code 00: at a frame's start it is the PC's HostAck.
        if (code == 0x00) {
            m_input.remove(0, 1);
            hostAck();
            continue;
        }
        if (m_input.size() < 2)
            return;
        // A byte that is not followed by FF minus itself is taken as noise and dropped on its own,
        // so the scan moves one byte at a time until a frame start appears.
        if (static_cast<quint8>(m_input[1]) != 0xFF - code) {
            line().note(QStringLiteral("byte %1 starts no frame, dropped").arg(CodeName(code)));
            m_input.remove(0, 1);
            continue;
        }
        if (m_input.size() < HeaderSize)
            return;
        const int length = Word(m_input, 2);
        // The header, the payload and the checksum byte: a length of 6 gives 8 + 6 + 1 = 15 bytes.
        const int size = HeaderSize + length + 1;
        if (m_input.size() < size)
            return;  // the rest of the frame is on its way
        const QByteArray frame = m_input.left(size);
        m_input.remove(0, size);
        // A frame with a bad checksum is consumed but never reaches handleFrame, so it is not
        // counted and shifts no frame number used by the options.
        if (frame.back() != Checksum(frame.left(size - 1))) {
            line().note(QStringLiteral("wrong checksum, frame not answered: ") + Hex(frame));
            continue;
        }
        handleFrame(frame);
    }
}

void DisplayReader::answer(QByteArray reply)
{
    // m_frames is the number, from 1, of the frame being answered; later upload blocks go through
    // line().send directly and never pass here.
    if (m_options.extraByte.contains(m_frames)) {
        reply.append('\0');
        line().note(QStringLiteral("frame %1 answered with an extra byte").arg(m_frames));
    }
    // Only the answer to frame k is cut; --short-answer 3:0 gives frame 3 an empty answer.
    if (m_options.shortAnswer == m_frames && reply.size() > m_options.shortLength) {
        reply.truncate(m_options.shortLength);
        line().note(QStringLiteral("frame %1 answered with %2 bytes only").arg(m_frames).arg(m_options.shortLength));
    }
    line().send(reply);
}

int DisplayReader::reported() const
{
    // Capped at FFFF because the count travels as a word.
    return m_options.announce >= 0 ? m_options.announce
                                   : static_cast<int>(qMin<qsizetype>(m_fixture.records.size(), 0xFFFF));
}

int DisplayReader::blockTotal() const
{
    // Rounded up: 33 records give 3 blocks, and 0 records give none.
    return (reported() + RecordsPerBlock - 1) / RecordsPerBlock;
}

QByteArray DisplayReader::dataReply(quint8 code, const QByteArray& data, int index) const
{
    // A leading 00 comes before the header, so each header field sits one byte later and the
    // checksum skips that 00. A 2-byte count reply is 1 + 8 + 2 + 1 = 12 bytes. The packet count
    // is always 1.
    QByteArray reply(1 + HeaderSize, '\0');
    reply[1] = static_cast<char>(code);
    reply[2] = static_cast<char>(0xFF - code);
    PutWord(reply, 3, static_cast<int>(data.size()));
    PutWord(reply, 5, 1);
    PutWord(reply, 7, index);
    reply += data;
    reply += Checksum(reply.mid(1));
    return reply;
}

QByteArray DisplayReader::block(int index) const
{
    // A block beyond the records held comes empty; mid() gives nothing there.
    const QList<QByteArray> records = m_fixture.records.mid(qsizetype(index) * RecordsPerBlock, RecordsPerBlock);
    const int total = blockTotal();
    QByteArray reply(HeaderSize, '\0');
    reply[0] = static_cast<char>(UploadRecords);
    reply[1] = static_cast<char>(0xFF - UploadRecords);
    // The length word counts only the records this block carries, 16 bytes each: 4 records give
    // 64, and a block beyond those held gives 0.
    PutWord(reply, 2, static_cast<int>(records.size()) * 16);
    PutWord(reply, 4, total);
    PutWord(reply, 6, index);
    for (const QByteArray& record : records)
        reply += record;
    // The checksum is taken before the 00 is prepended, so that 00 is not summed.
    reply += Checksum(reply);
    // Only the first block is a data reply with the leading 00.
    if (index == 0)
        reply.prepend('\0');
    return reply;
}

void DisplayReader::sendBlock(bool answersFrame)
{
    const int total = blockTotal();
    // m_blocksSent counts blocks from 1 over the whole run and is never reset, so a k given to
    // --stop-at-block, --wrong-header or --cut-final may fall in a later upload. Falling silent
    // leaves this block unsent.
    if (m_blocksSent + 1 == m_options.stopAtBlock) {
        line().note(QStringLiteral("fallen silent before block %1").arg(m_options.stopAtBlock));
        m_options.silent = true;
        return;
    }
    QByteArray reply = block(m_nextBlock);
    ++m_blocksSent;
    if (m_options.wrongHeader.contains(m_blocksSent)) {
        // In the first block the header starts after the leading 00.
        const int at = m_nextBlock == 0 ? 1 : 0;
        reply[at] = 0x55;
        reply[at + 1] = static_cast<char>(0xAA);
        line().note(QStringLiteral("block %1 sent with a wrong header").arg(m_blocksSent));
    }
    if (m_options.cutFinal.contains(m_blocksSent)) {
        reply.chop(1);
        line().note(QStringLiteral("block %1 sent without its final byte").arg(m_blocksSent));
    }
    ++m_nextBlock;
    // -1 marks that no upload is under way; after the last block, a HostAck is only noted.
    if (m_nextBlock >= total)
        m_nextBlock = -1;
    // The first block answers the upload frame, the others a HostAck.
    if (answersFrame)
        answer(reply);
    else
        line().send(reply);
}

void DisplayReader::hostAck()
{
    // Above 0 means blocks remain of an upload already started; 0 is set by handleFrame just
    // before sendBlock sends block 0.
    if (m_nextBlock > 0) {
        sendBlock(false);
        return;
    }
    line().note(QStringLiteral("host ack"));
}

void DisplayReader::handleFrame(const QByteArray& frame)
{
    // Frames are counted from 1, and --refuse, --unanswered, --extra-byte and --short-answer refer
    // to this count.
    ++m_frames;
    dump(frame);
    const auto code = static_cast<quint8>(frame[0]);
    // A new command ends an upload the PC has stopped asking for.
    m_nextBlock = -1;
    // A refused or unanswered frame still counts and still ends an upload; refusal is checked
    // first.
    if (m_options.refuse.contains(m_frames)) {
        line().note(QStringLiteral("frame %1 (%2) refused").arg(m_frames).arg(CodeName(code)));
        line().send(QByteArray(1, Refusal));
        return;
    }
    if (m_options.unanswered.contains(m_frames)) {
        line().note(QStringLiteral("frame %1 (%2) not answered").arg(m_frames).arg(CodeName(code)));
        return;
    }
    switch (code) {
    case SetClock:
    case SetReaderNumber:
    case MachineInfo:
    case Personnel:
    case Events:
    case CheckpointCards:
    case Plans:
    case CheckpointTimes:
    case FontBlock:
    case CheckpointNames:
    case ArchiveSummary:
        // Each of these commands is answered with a single 00 byte once applyPayload has taken its
        // payload.
        applyPayload(code, frame);
        answer(QByteArray(1, '\0'));
        break;
    case FinishUpload:
        // After clearing, the reported count drops to 0 unless --announce or --fewer-records has
        // fixed it.
        if (m_options.clearOnFinish) {
            m_fixture.records.clear();
            line().note(QStringLiteral("records cleared"));
        }
        answer(QByteArray(1, '\0'));
        break;
    case ReadRecordCount: {
        QByteArray count(2, '\0');
        PutWord(count, 0, reported());
        answer(dataReply(code, count));
        break;
    }
    case ReadReaderNumber:
        // The 8 number bytes are followed by six zero bytes, 14 in all.
        answer(dataReply(code, m_number + QByteArray(6, '\0')));
        break;
    case ReadClock: {
        const QDateTime& c = m_fixture.clock;
        QByteArray data;
        // Six fields: year within the century, month, day, hour, minute and second.
        data += Bcd(c.date().year() % 100);
        data += Bcd(c.date().month());
        data += Bcd(c.date().day());
        data += Bcd(c.time().hour());
        data += Bcd(c.time().minute());
        data += Bcd(c.time().second());
        answer(dataReply(code, data));
        break;
    }
    case UploadRecords:
        // With no blocks to send, the upload frame gets no answer at all, not even a refusal.
        if (blockTotal() == 0) {
            line().note(QStringLiteral("no records to upload"));
            break;
        }
        // The later blocks follow the PC's HostAcks through hostAck.
        m_nextBlock = 0;
        sendBlock(true);
        break;
    case BeginBulk: {
        QByteArray reply(BulkReplySize, '\0');
        // A counting pattern that wraps: 00 to FF, then 00 to 08.
        for (int i = 0; i < reply.size(); ++i)
            reply[i] = static_cast<char>(i & 0xFF);
        answer(reply);
        break;
    }
    case EndCommunication:
        line().note(QStringLiteral("communication ended"));
        break;
    default:
        // An unknown code still counts as a frame and ends any upload, but gets no answer.
        line().note(QStringLiteral("unknown command %1, not answered").arg(CodeName(code)));
        break;
    }
}

void DisplayReader::applyPayload(quint8 code, const QByteArray& frame)
{
    // The payload length comes from the header's length word; count and index are only reported.
    const QByteArray payload = frame.mid(HeaderSize, Word(frame, 2));
    const int count = Word(frame, 4);
    const int index = Word(frame, 6);
    switch (code) {
    case SetClock: {
        QList<int> v;
        for (int i = 0; i < 6 && i < payload.size(); ++i)
            v << FromBcd(payload[i]);
        // The year is taken as 2000 plus the two digits. A date such as month 13 makes the
        // QDateTime invalid, and the clock is left as it was.
        const QDateTime clock = v.size() == 6
            ? QDateTime(QDate(2000 + v[0], v[1], v[2]), QTime(v[3], v[4], v[5]))
            : QDateTime();
        if (!clock.isValid()) {
            line().note(QStringLiteral("clock bytes not understood: ") + Hex(payload));
            return;
        }
        m_fixture.clock = clock;
        line().note(QStringLiteral("clock set to ") + clock.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return;
    }
    case SetReaderNumber:
        // Cut or padded to 8 bytes like the constructor's number, so ReadReaderNumber answers with
        // this number from then on.
        m_number = payload.left(NumberSize).leftJustified(NumberSize, '\0');
        line().note(QStringLiteral("reader number set to ") + Hex(m_number));
        return;
    default:
        // The packet index is shown from 1, and only the first 32 payload bytes are written out.
        line().note(QStringLiteral("command %1 packet %2/%3, %4 bytes: %5")
                        .arg(CodeName(code))
                        .arg(index + 1)
                        .arg(count)
                        .arg(payload.size())
                        .arg(Hex(payload.left(32))));
        return;
    }
}
