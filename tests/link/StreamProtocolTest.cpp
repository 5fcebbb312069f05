#include "link/StreamProtocol.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

QDateTime At(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QDateTime Now = At("2024-12-31 12:00:00");

// Record k: 1 March 10:<k> with the card 000000<k>, both as two digits.
QByteArray Record(int k)
{
    const QByteArray two = QByteArray::number(k).rightJustified(2, '0');
    return QByteArray::fromHex(two + "100103000000" + two);
}

QString LineOf(int k)
{
    const QString two = QString::number(k).rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("2024-03-01 10:%1:00 0000000000%1").arg(two);
}

// One 96-byte page: records first to last, the rest fill groups.
QByteArray Page(int first, int last)
{
    QByteArray page;
    for (int k = first; k <= last; ++k)
        page += Record(k);
    while (page.size() < StreamPageSize)
        page += Bytes("FFFFFFFFFFFFFFFF");
    return page;
}

QByteArray Header(const char* number, int records)
{
    QByteArray header = Bytes(number);
    const int bytes = records * 8;
    header += static_cast<char>(bytes >> 16);
    header += static_cast<char>(bytes >> 8);
    header += static_cast<char>(bytes);
    header += Bytes("000000");
    return header;
}

const QByteArray Marker = QByteArray(StreamEndMarkerSize, '\xFF');

QStringList Lines(int first, int last)
{
    QStringList lines;
    for (int k = first; k <= last; ++k)
        lines << LineOf(k);
    return lines;
}

// Feeds the reads one after the other, as separate receive events.
StreamProtocol Fed(const QList<QByteArray>& reads)
{
    StreamProtocol protocol;
    protocol.Begin();
    for (const QByteArray& read : reads)
        protocol.Consume(read, Now);
    return protocol;
}

} // namespace

TEST(StreamProtocol, HeaderGivesNumberCountAndEmptiness)
{
    struct Case {
        const char* bytes;
        const char* number;
        int records;
        bool empty;
    };
    const Case cases[] = {
        {"1A2B00006000AABB", "1A2B", 12, false},
        // A number whose low byte is zero says nothing about the records.
        {"1A00000018000000", "1A00", 3, false},
        {"1A00000000000000", "1A00", 0, true},
        {"000000000000FFFF", "0000", 0, true},
        // A count that is no multiple of 8 rounds, a half to the even.
        {"0001000003000000", "0001", 0, false},
        {"000100000C000000", "0001", 2, false},
        {"0001000014000000", "0001", 2, false},
        {"000100001C000000", "0001", 4, false},
        {"0001000015000000", "0001", 3, false},
        // The largest count the reader can announce.
        {"0001FFFFFF000000", "0001", 2097152, false},
        // Only the first five bytes are read.
        {"ab0c000008", "AB0C", 1, false},
    };
    for (const Case& c : cases) {
        const auto header = DecodeStreamHeader(Bytes(c.bytes));
        ASSERT_TRUE(header) << c.bytes;
        EXPECT_EQ(header->readerNumber, QString::fromLatin1(c.number)) << c.bytes;
        EXPECT_EQ(header->recordCount, c.records) << c.bytes;
        EXPECT_EQ(header->empty(), c.empty) << c.bytes;
    }
    EXPECT_FALSE(DecodeStreamHeader(Bytes("1A2B0000")));
}

TEST(StreamProtocol, RecordLines)
{
    struct Case {
        const char* record;
        const char* now;
        const char* line;
    };
    const Case cases[] = {
        // Minute, hour and day in BCD, the month a plain number, the card as received.
        {"3008050A12345678", "2024-12-31 12:00:00", "2024-10-05 08:30:00 000012345678"},
        {"5923310CAABBCCDD", "2024-12-31 23:59:00", "2024-12-31 23:59:00 0000AABBCCDD"},
        // Month 16 is no month: the line keeps the date as built.
        {"30080510AABBCCDD", "2024-12-31 12:00:00", "2024-16-05 08:30:00 0000AABBCCDD"},
        {"7A080501AABBCCDD", "2024-12-31 12:00:00", "2024-1-05 08:7A:00 0000AABBCCDD"},
        {"3024050100000000", "2024-12-31 12:00:00", "2024-1-05 24:30:00 000000000000"},
        {"30083102AABBCCDD", "2024-12-31 12:00:00", "2024-2-31 08:30:00 0000AABBCCDD"},
        // Made in December, downloaded in January: last year's.
        {"5923310C00000001", "2025-01-02 09:08:00", "2024-12-31 23:59:00 000000000001"},
        // Later today than now (a reader clock running fast): this year's; two days ahead: last year's.
        {"1009020100000001", "2025-01-02 09:08:00", "2025-01-02 09:10:00 000000000001"},
        {"1009040100000001", "2025-01-02 09:08:00", "2024-01-04 09:10:00 000000000001"},
        // 29 February still ahead in a leap year has no year before: the PC's year.
        {"0010290200000001", "2024-02-10 09:00:00", "2024-02-29 10:00:00 000000000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StreamRecordLine(Bytes(c.record), At(c.now)), QString::fromLatin1(c.line)) << c.record;
    EXPECT_EQ(StreamRecordLine(Bytes("3008050A123456"), Now), QString());
}

TEST(StreamProtocol, PagesBackToBackInOneReadLoseNothing)
{
    StreamProtocol protocol;
    protocol.Begin();
    EXPECT_EQ(protocol.threshold(), 8);
    const auto progress =
        protocol.Consume(Header("1A2B", 15) + Page(1, 12) + Page(13, 15) + Marker + Bytes("0102"), Now);
    EXPECT_TRUE(progress.headerAccepted);
    EXPECT_TRUE(progress.ended);
    EXPECT_EQ(protocol.state(), StreamProtocol::State::Ended);
    EXPECT_EQ(protocol.readerNumber(), QStringLiteral("1A2B"));
    EXPECT_EQ(protocol.recordCount(), 15);
    EXPECT_EQ(protocol.lines(), Lines(1, 15));
    EXPECT_EQ(protocol.threshold(), 0);
}

TEST(StreamProtocol, PiecesAreCompletedAndThresholdIsWhatIsMissing)
{
    // The reads and the threshold after each.
    StreamProtocol protocol;
    protocol.Begin();
    const QByteArray stream = Header("00C7", 2) + Page(1, 2) + Marker;
    const std::pair<int, int> reads[] = {
        {3, 5},   // header: five more
        {7, 94},  // header and two page bytes: the page's 94 others
        {50, 44}, // a page in pieces
        {44, 10}, // page complete: ten bytes decide whether the next is the end
        {4, 6},   // four 0xFF so far: six more
        {6, 0},   // the end marker
    };
    int at = 0;
    for (const auto& [size, threshold] : reads) {
        protocol.Consume(stream.mid(at, size), Now);
        at += size;
        EXPECT_EQ(protocol.threshold(), threshold) << "after byte " << at;
    }
    EXPECT_TRUE(protocol.ended());
    EXPECT_EQ(protocol.lines(), Lines(1, 2));
}

TEST(StreamProtocol, PageRules)
{
    struct Case {
        const char* what;
        int announced;
        QList<QByteArray> reads;
        QStringList lines;
        bool ended;
    };
    const QByteArray fill = Bytes("FFFFFFFFFFFFFFFF");
    // A page that starts with records and ends with the marker: the marker is
    // a fill group inside the page, and the stream goes on.
    QByteArray pageWithMarker = Record(1) + Record(2) + Marker;
    pageWithMarker += QByteArray(StreamPageSize - pageWithMarker.size(), '\x00');
    // A fill group in the middle: what follows it in that page is ignored.
    const QByteArray fillInMiddle = Record(1) + fill + Record(9) + Page(10, 18).left(72);
    const Case cases[] = {
        {"last records, then the marker", 3, {Header("0001", 3) + Page(1, 3) + Marker}, Lines(1, 3), true},
        {"marker inside a page", 3, {Header("0001", 3), pageWithMarker}, Lines(1, 2), false},
        {"marker inside a page, then the marker", 3, {Header("0001", 3), pageWithMarker, Page(3, 3), Marker},
         Lines(1, 3), true},
        {"fill group in the middle", 5, {Header("0001", 5), fillInMiddle, Page(2, 3), Marker}, Lines(1, 3), true},
        {"more records than announced", 13, {Header("0001", 13), Page(1, 12), Page(13, 20), Page(21, 22), Marker},
         Lines(1, 13), true},
        {"count 0 without an empty header", 0, {Bytes("00010000030000"), Bytes("00") + Page(1, 4), Marker}, {}, true},
        {"short transfer", 20, {Header("0001", 20), Page(1, 5), Marker}, Lines(1, 5), true},
    };
    for (const Case& c : cases) {
        const StreamProtocol protocol = Fed(c.reads);
        EXPECT_EQ(protocol.recordCount(), c.announced) << c.what;
        EXPECT_EQ(protocol.lines(), c.lines) << c.what;
        EXPECT_EQ(protocol.ended(), c.ended) << c.what;
    }
}

TEST(StreamProtocol, EmptyHeaderEndsAtOnce)
{
    StreamProtocol protocol;
    protocol.Begin();
    const auto progress = protocol.Consume(Header("1A00", 0) + Page(1, 3), Now);
    EXPECT_FALSE(progress.headerAccepted);
    EXPECT_TRUE(progress.ended);
    EXPECT_EQ(protocol.state(), StreamProtocol::State::EmptyHeader);
    EXPECT_EQ(protocol.readerNumber(), QStringLiteral("1A00"));
    EXPECT_TRUE(protocol.lines().isEmpty());
    EXPECT_EQ(protocol.threshold(), 0);
    // Nothing after the end is read.
    EXPECT_FALSE(protocol.Consume(Page(1, 3), Now).ended);
    EXPECT_TRUE(protocol.lines().isEmpty());
}
