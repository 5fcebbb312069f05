#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <vector>

// The time arithmetic of the plan checks: when each stop of a route walked on
// one day is due, and the window of tolerance around it. The ordered check
// and the display reader's assessment both plan their visits through here.
namespace checks {

// Rounds to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double value);

// A stop as the planned times see it: its position number `sx` and its
// travel minutes to the next stop (none when empty or not a number).
struct StopTiming {
    qint64 sx = 0;
    std::optional<double> minutesToNext;
};

// Reads `dxydsj` as travel minutes: a number, or a text that reads as one.
std::optional<double> TravelMinutes(const QVariant& stored);

// One expected visit: the planned time and the window's both ends (included).
// Times carry no time zone: a day always has 24 hours.
struct PlannedVisit {
    QDateTime planned;
    QDateTime windowStart;
    QDateTime windowEnd;
};

// The visits of the stops, in the order given (ascending `sx`), of a route
// started on `day` at `start`. The running count of minutes starts at 0 and
// grows, at every stop but the first and but those numbered 1, by the travel
// minutes of the stop before it; the sum is rounded half to even. A stop
// numbered 1 is due within the tolerance of the start time itself.
std::vector<PlannedVisit> PlannedVisits(const QDate& day, const QTime& start,
                                        const std::vector<StopTiming>& stops, int toleranceMinutes);

// The daily window of a plan from `start` to `end` on `day`: an end not later
// than the start (to the second) falls on the next day, so equal times make
// a window of 24 hours.
struct DayWindow {
    QDateTime start;
    QDateTime end;
};
DayWindow DailyWindow(const QDate& day, const QTime& start, const QTime& end);

// A time of day as plans store it, "HH:mm:ss" (also "H:m" or "H:m:s", as
// older rows may hold); nothing when the text is no time of day.
std::optional<QTime> ReadTimeOfDay(const QString& text);

// "yyyy-MM-dd HH:mm:ss", the form of every time the checks write.
QString CheckTimeText(const QDateTime& time);
QDateTime CheckDateTime(const QDate& day, const QTime& time);

// Seconds on the checks' time line of a stored "yyyy-MM-dd HH:mm:ss" text;
// nothing when the text is not a date and time in that form.
std::optional<qint64> ReadCheckSeconds(QStringView text);
qint64 CheckSeconds(const QDateTime& time);

} // namespace checks
