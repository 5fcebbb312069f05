#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <limits>

class Line;
class QCommandLineParser;

// What every simulated reader shares: its BCD bytes, the clock the PC writes
// back at the end of a download, and its number switches.

// Two BCD digits of 0 to 99 (23 becomes 0x23).
char Bcd(int value);
// The value of two BCD digits, or -1 when the byte is not BCD.
int FromBcd(char byte);

// The clock the PC writes back: minute, hour, day, month and the year's last
// two digits, each in BCD. Invalid when the five bytes do not read so.
QDateTime ClockFromBytes(const QByteArray& bytes);

// Sets the reader's clock from the bytes the PC wrote back and notes it in
// the log ("clock set to 2024-05-17 09:08"); false (and a note) when they do
// not read as a clock.
bool SetClockFromBytes(Line& line, const QByteArray& bytes, QDateTime& clock);

// A switch that takes a number from lowest to highest (by default 0 or more);
// false with a reason in error.
bool ReadNumberOption(const QCommandLineParser& parser, const QString& name, int& value, QString& error,
                      int lowest = 0, int highest = std::numeric_limits<int>::max());
