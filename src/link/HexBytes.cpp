/*
 * Converts between bytes and the readers' hex text and builds the small fields of their frames:
 * checksum, padded hex, single digit values and BCD bytes.
 */
#include "link/HexBytes.h"

namespace readerlink {

namespace {

// Any case of hex digit is read; -1 lets HexToBytes reject the pair.
int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString PadHex(const QString& text, int width)
{
    const QString t = text.trimmed();
    // Blanks are dropped before measuring, so " 12 " pads to "0012", while "12345" gives the empty
    // text.
    if (t.size() > width)
        return {};
    return QString(width - t.size(), QLatin1Char('0')) + t;
}

} // namespace

QByteArray HexToBytes(const QString& hex, bool* ok)
{
    // The trimmed text is never longer than the text, so indices up to 2·count−1 stay within hex.
    const qsizetype count = hex.trimmed().size() / 2;
    // Not even one byte: there is nothing to send, which the caller must hear.
    if (count == 0) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray bytes(count, '\0');
    for (qsizetype k = 0; k < count; ++k) {
        const int high = DigitValue(hex.at(2 * k));
        const int low = DigitValue(hex.at(2 * k + 1));
        if (high < 0 || low < 0) {
            if (ok)
                *ok = false;
            return {};
        }
        bytes[k] = static_cast<char>(high * 16 + low);
    }
    if (ok)
        *ok = true;
    return bytes;
}

QString BytesToHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray AppendChecksum(const QByteArray& frame)
{
    if (frame.size() < 2)
        return {};
    quint32 sum = 0;
    for (qsizetype i = 0; i < frame.size(); ++i)
        if (i != 1)
            sum += static_cast<quint8>(frame[i]);
    return frame + static_cast<char>(sum % 256);
}

QString PadHex4(const QString& text)
{
    return PadHex(text, 4);
}

QString PadHex2(const QString& text)
{
    return PadHex(text, 2);
}

int HexDigitValue(QStringView digit)
{
    // Anything but a single character counts as 0, as a missing digit would.
    if (digit.size() != 1)
        return 0;
    const char16_t u = digit.at(0).unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

quint8 ToBcd(int value)
{
    // Adds 6 for each ten: 45 becomes 45 + 24 = 69, which is 0x45.
    return static_cast<quint8>(value + 6 * (value / 10));
}

} // namespace readerlink
