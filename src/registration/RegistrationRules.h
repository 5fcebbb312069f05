#pragma once

#include "registration/RegistrationTexts.h"

#include <QString>
#include <QStringList>

// The rules every download path of the registration windows shares.
namespace registration {

// The card code of a record line: what follows the date and time (the
// line's first two words, whatever their length), trimmed, cut to 12
// characters. The event-card window cuts only a remainder of
// exactly 13 (a code with the RFID key digit) and takes any other as it is.
QString CardCodeOfLine(const QString& line, CardWindow window);

// A card code that can be registered: exactly 12 hexadecimal digits. A record
// cut short on the wire gives less, and is never registered.
bool IsFullCardCode(const QString& code);

// The generated name of the n-th new card of a run ("제<n>번째 카드").
QString DefaultName(const QString& format, int n);

// The four log lines of one record line in the reader window: date/time, the
// card code after "센서번호 ", and two lines of one blank.
QStringList RecordLineLog(const QString& line);

// The lines of a card found in a table, of a new card, of the reader, and of
// a line without a full card code.
QStringList FoundCardLog(const FoundTexts& texts, const QString& value, const QString& code);
QStringList NewCardLog(const CardTexts& texts, const QString& code);
QStringList ReaderLineLog(const CardTexts& texts, const QString& readerNumber);
QStringList BadCardLog(const QString& line);

// The reader window's lines for a known and for a new reader number (each
// after two empty lines).
QStringList KnownReaderLog(const ReaderTexts& texts, const QString& number);
QStringList NewReaderLog(const ReaderTexts& texts, const QString& number);
// "리더기 번호" followed by the number.
QString ReaderNumberLine(const QString& number);

} // namespace registration
