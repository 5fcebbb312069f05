/*
 * Reads the polled replies of the contact and RFID readers: whether a record reply is whole, its
 * record line, and the reader number and record count of the info reply. Both kinds share one
 * record layout, differing only in byte 4.
 */
#include "link/PollReplies.h"

#include "link/HexBytes.h"
#include "link/RecordLine.h"
#include "link/ReplyView.h"

namespace readerlink {

namespace {

constexpr int RecordSize = 9;

// The RFID reader's month, a plain number 1 to 12 in one hex digit.
QString RfidMonth(int digit)
{
    // Digits 0 and 13 to 15 give "00"; 5 gives "05".
    if (digit >= 1 && digit <= 12)
        return QStringLiteral("%1").arg(digit, 2, 10, QLatin1Char('0'));
    return QStringLiteral("00");
}

} // namespace

bool IsWholePolledRecord(const QByteArray& reply)
{
    const ReplyView view(reply);
    // A reply of one byte has no byte 1, which compares unequal, so it is not yet whole.
    return view.at(1) == quint8(0xFF) || view.size() >= RecordSize;
}

QString DecodePolledRecord(const QByteArray& reply, RecordLayout layout, const QDateTime& now)
{
    if (!IsWholePolledRecord(reply))
        return {};
    const ReplyView view(reply);
    if (view.at(1) == quint8(0xFF))
        return QStringLiteral("FF");

    const QString minute = view.hex(1);
    const QString hour = view.hex(2);
    const QString day = view.hex(3);
    // The card number is bytes 5 to 8 read last byte first.
    const QString card = view.hex(8) + view.hex(7) + view.hex(6) + view.hex(5);
    const QString tail = QStringLiteral(" 0000") + card;

    if (layout == RecordLayout::Contact)
        return RecordDateText(view.hex(4), day, hour, minute, now) + tail;

    const quint8 monthByte = *view.at(4);
    const int keyDigit = monthByte >> 4;
    // Key digits 10 to 15 are written as 0.
    const QString key = keyDigit <= 9 ? QString::number(keyDigit) : QStringLiteral("0");
    return RecordDateText(RfidMonth(monthByte & 0x0F), day, hour, minute, now) + tail + key;
}

QString ReplyReaderNumber(const QByteArray& infoReply)
{
    const ReplyView view(infoReply);
    const int m = view.size();
    if (m < 9)
        return {};
    return view.hex(m - 8) + view.hex(m - 7);
}

int ReplyRecordCount(const QByteArray& infoReply)
{
    const ReplyView view(infoReply);
    // A digit that did not come reads as a blank, which counts 0.
    const QString digits = (view.hex(3) + view.hex(4)).leftJustified(4, QLatin1Char(' '));
    auto digit = [&digits](int i) { return HexDigitValue(QStringView(digits).mid(i, 1)); };
    // Bytes 3 = 0x01 and 4 = 0x28 give the digits 0128: 32 + 4 + 1 = 37.
    return 512 * digit(0) + 32 * digit(1) + 2 * digit(2) + (digit(3) == 8 ? 1 : 0);
}

} // namespace readerlink
