#include "link/RecordLine.h"

#include "link/HexBytes.h"

namespace readerlink {

namespace {

// A decimal number of one or two digits, or -1.
int SmallNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 2)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<QDateTime> MomentInYear(const QString& month, const QString& day, const QString& hour,
                                      const QString& minute, int year)
{
    const int m = SmallNumber(month);
    const int d = SmallNumber(day);
    const int h = SmallNumber(hour);
    const int min = SmallNumber(minute);
    const QDate date(year, m, d);
    const QTime time(h, min);
    if (!date.isValid() || !time.isValid() || h > 23 || min > 59)
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace

std::optional<QDateTime> RecordMoment(const QString& month, const QString& day, const QString& hour,
                                      const QString& minute, const QDateTime& now)
{
    const int year = now.date().year();
    const auto inYear = MomentInYear(month, day, hour, minute, year);
    if (!inYear)
        return std::nullopt;
    // Built from the present moment so that both share its time zone.
    QDateTime moment = now;
    moment.setTime(inYear->time());
    moment.setDate(inYear->date());
    // Reader clocks drift and are set only at each download, so a record a
    // little ahead of the PC is this year's; only one more than a day ahead
    // was made last year (in December, downloaded in January).
    if (moment > now.addDays(1)) {
        // 29 February lying ahead in a leap year cannot be last year's: it
        // keeps the PC's year, like any other date the reader got wrong.
        const QDate lastYear(year - 1, inYear->date().month(), inYear->date().day());
        if (lastYear.isValid())
            moment.setDate(lastYear);
    }
    return moment;
}

QString RecordDateText(const QString& month, const QString& day, const QString& hour,
                       const QString& minute, const QDateTime& now)
{
    const auto moment = RecordMoment(month, day, hour, minute, now);
    const int year = moment ? moment->date().year() : now.date().year();
    return QStringLiteral("%1-%2-%3 %4:%5:00")
        .arg(QString::number(year).rightJustified(4, QLatin1Char('0')), month, day, hour, minute);
}

QByteArray ClockWriteBack(const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    QByteArray bytes(5, '\0');
    bytes[0] = static_cast<char>(ToBcd(time.minute()));
    bytes[1] = static_cast<char>(ToBcd(time.hour()));
    bytes[2] = static_cast<char>(ToBcd(date.day()));
    bytes[3] = static_cast<char>(ToBcd(date.month()));
    bytes[4] = static_cast<char>(ToBcd(date.year() % 100));
    return bytes;
}

} // namespace readerlink
