/*
 * Provides the time helpers the checks share: rounding, reading travel minutes and stored times,
 * planning each stop's due time and window, and writing and reading the fixed yyyy-MM-dd HH:mm:ss
 * text. Planned times are built as UTC QDateTimes through CheckDateTime. Because of that,
 * CheckSeconds and ReadCheckSeconds count seconds on the same line with no daylight-saving gaps.
 */
#include "checks/PlannedTime.h"

#include "platform/EditableTableModel.h"
#include "platform/StoredTime.h"

#include <cmath>

namespace checks {

namespace {

// Beyond this the running count is no plausible travel time; such minutes
// add nothing, as minutes that are not a number do.
constexpr double MaxMinutes = 1e9;

// The Julian day number QDate gives for the Unix epoch's day, so subtracting it counts days since
// the epoch.
constexpr qint64 UnixEpochJulianDay = 2440588;

} // namespace

double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5)
        return floor;
    if (fraction > 0.5)
        return floor + 1;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<double> TravelMinutes(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    bool ok = false;
    // Text is trimmed before parsing, so padded digits read; an empty text, NaN or infinity gives
    // nothing.
    const double minutes = stored.typeId() == QMetaType::QString ? stored.toString().trimmed().toDouble(&ok)
                                                                 : stored.toDouble(&ok);
    if (!ok || !std::isfinite(minutes))
        return std::nullopt;
    return minutes;
}

std::vector<PlannedVisit> PlannedVisits(const QDate& day, const QTime& start, const std::vector<StopTiming>& stops,
                                        int toleranceMinutes)
{
    std::vector<PlannedVisit> visits;
    visits.reserve(stops.size());
    const QDateTime base = CheckDateTime(day, start);
    const qint64 tolerance = qint64(toleranceMinutes) * 60;
    qint64 count = 0;
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const bool numberedFirst = stops[k].sx == 1;
        // A stop numbered 1 adds no travel minutes even when it is not first, and its window is
        // centred on the start itself rather than on its planned time.
        if (!numberedFirst && k > 0 && stops[k - 1].minutesToNext) {
            // The running sum is rounded, not each leg: start 08:00 with stops sx 1, 2, 3 and 10
            // and 7.5 minutes gives counts 0, 10 and RoundHalfEven(17.5) = 18, so 08:00, 08:10,
            // 08:18.
            const double sum = RoundHalfEven(double(count) + *stops[k - 1].minutesToNext);
            // A sum beyond MaxMinutes leaves the count unchanged, as if that stop added nothing.
            if (std::abs(sum) <= MaxMinutes)
                count = qint64(sum);
        }
        const QDateTime planned = base.addSecs(count * 60);
        const QDateTime centre = numberedFirst ? base : planned;
        visits.push_back({planned, centre.addSecs(-tolerance), centre.addSecs(tolerance)});
    }
    return visits;
}

DayWindow DailyWindow(const QDate& day, const QTime& start, const QTime& end)
{
    // Example: 22:00 to 06:00 gives 22:00 on day to 06:00 on the next day.
    return {CheckDateTime(day, start), CheckDateTime(end > start ? day : day.addDays(1), end)};
}

std::optional<QTime> ReadTimeOfDay(const QString& text)
{
    // The same reading as the plans' edit view, which stores what it accepts.
    static const platform::ColumnCheck timeOfDay = platform::TimeOfDayColumn(QString());
    const std::optional<QVariant> accepted = timeOfDay.accept(text);
    if (!accepted)
        return std::nullopt;
    return QTime::fromString(accepted->toString(), QStringLiteral("HH:mm:ss"));
}

QString CheckTimeText(const QDateTime& time)
{
    // Every result row carries a time or two: written digit by digit, not
    // through the general date format. Odd years take the general way.
    const QDate date = time.date();
    const QTime clock = time.time();
    if (!date.isValid() || !clock.isValid() || date.year() < 1000 || date.year() > 9999)
        return time.toString(platform::StoredTimeFormat);
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](int value, int digits) {
        // Digits are written from the right by repeated division, padding with zeros to the given
        // width.
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = QChar(u'0' + value % 10);
        out += digits;
    };
    const auto mark = [&out](char16_t c) { *out++ = QChar(c); };
    put(date.year(), 4);
    mark(u'-');
    put(date.month(), 2);
    mark(u'-');
    put(date.day(), 2);
    mark(u' ');
    put(clock.hour(), 2);
    mark(u':');
    put(clock.minute(), 2);
    mark(u':');
    put(clock.second(), 2);
    return text;
}

QDateTime CheckDateTime(const QDate& day, const QTime& time)
{
    return QDateTime(day, time, Qt::UTC);
}

std::optional<qint64> ReadCheckSeconds(QStringView text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return std::nullopt;
    auto number = [&text](int from, int digits) -> int {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), dayOfMonth = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // Month and day ranges are left to QDate below, which also rejects a day past the month's end.
    if (year < 0 || month < 0 || dayOfMonth < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    const QDate date(year, month, dayOfMonth);
    if (!date.isValid())
        return std::nullopt;
    // A text one day after the epoch's day at 00:00:01 gives 86400 + 1 = 86401, the same as
    // CheckSeconds of the equal UTC time.
    return (date.toJulianDay() - UnixEpochJulianDay) * 86400 + hour * 3600 + minute * 60 + second;
}

qint64 CheckSeconds(const QDateTime& time)
{
    return time.toSecsSinceEpoch();
}

} // namespace checks
