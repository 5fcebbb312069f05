/*
 * Holds the byte helpers that the reader kinds share. They turn numbers into and out of BCD,
 * decode the five clock bytes the PC writes back, apply that clock and log it, and read numeric
 * switches with range checks.
 */
#include "ReaderBytes.h"

#include "Line.h"

#include <QCommandLineParser>

char Bcd(int value)
{
    // 23 becomes 0x23; a value above 99 gives a byte that is not BCD, for example 100 gives 0xA0.
    return static_cast<char>(((value / 10) << 4) | (value % 10));
}

int FromBcd(char byte)
{
    const auto b = static_cast<quint8>(byte);
    // Either digit above 9 makes the byte non-BCD: 0x1A gives -1.
    if ((b >> 4) > 9 || (b & 0x0F) > 9)
        return -1;
    return (b >> 4) * 10 + (b & 0x0F);
}

QDateTime ClockFromBytes(const QByteArray& bytes)
{
    if (bytes.size() != 5)
        return {};
    // Only the year is checked here; a -1 from any other field makes the QDate or QTime invalid,
    // and with it the result. For example, 08 09 17 05 24 reads as 2024-05-17 09:08.
    const int year = FromBcd(bytes[4]);
    if (year < 0)
        return {};
    return QDateTime(QDate(2000 + year, FromBcd(bytes[3]), FromBcd(bytes[2])),
                     QTime(FromBcd(bytes[1]), FromBcd(bytes[0])));
}

bool SetClockFromBytes(Line& line, const QByteArray& bytes, QDateTime& clock)
{
    const QDateTime written = ClockFromBytes(bytes);
    if (!written.isValid()) {
        line.note(QStringLiteral("clock bytes not understood"));
        return false;
    }
    // On failure the clock keeps its old value.
    clock = written;
    line.note(QStringLiteral("clock set to ") + clock.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return true;
}

bool ReadNumberOption(const QCommandLineParser& parser, const QString& name, int& value, QString& error,
                      int lowest, int highest)
{
    // An unset switch leaves value untouched, so the caller's default stands.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        // The wording follows the bounds: with the default bounds it reads "needs a number", and
        // with a lowest of 1 and no upper bound it reads "needs a number from 1".
        error = highest < std::numeric_limits<int>::max()
            ? QStringLiteral("--%1 needs a number from %2 to %3").arg(name).arg(lowest).arg(highest)
            : lowest > 0 ? QStringLiteral("--%1 needs a number from %2").arg(name).arg(lowest)
                         : QStringLiteral("--%1 needs a number").arg(name);
        return false;
    }
    return true;
}
