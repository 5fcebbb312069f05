#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The text form in which downloaded records are handed on ("yyyy-MM-dd
// HH:mm:ss", a blank, "0000" and the card's eight hex digits; the RFID reader
// adds its event-key digit) and the clock bytes written back to a reader.
// Readers keep no year and no seconds: the year is the PC's and seconds are 00.
namespace readerlink {

// The moment of a record whose month, day, hour and minute (decimal texts of
// one or two digits) form a valid date and time in the PC's year; a moment
// that would lie more than a day after the PC's present moment belongs to the
// previous year (made in December, downloaded in January), unless it has no
// twin there (29 February). Nothing when they do not form a valid date and time in the PC's
// year.
std::optional<QDateTime> RecordMoment(const QString& month, const QString& day, const QString& hour,
                                      const QString& minute, const QDateTime& now);

// "yyyy-MM-dd HH:mm:00" from the pieces as they are, in RecordMoment's year
// (the PC's when there is none): an impossible date (month 7A, say) passes
// into the text unchanged.
QString RecordDateText(const QString& month, const QString& day, const QString& hour,
                       const QString& minute, const QDateTime& now);

// The five clock bytes written back to a reader at the end of a download, from
// one reading of the clock: minute, hour, day, month and the year's last two
// digits, each as two BCD digits (17 May 2024, 09:08 gives 08 09 17 05 24).
QByteArray ClockWriteBack(const QDateTime& now);

} // namespace readerlink
