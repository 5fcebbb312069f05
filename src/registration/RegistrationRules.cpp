/*
 * Pure string helpers for the registration runs, with no database access or state. They cut the
 * card code out of a downloaded record line and check that a code is a full hexadecimal one. They
 * also build generated card names and assemble, from the text tables, the groups of log lines each
 * outcome writes.
 */
#include "registration/RegistrationRules.h"

namespace registration {

namespace {
const QString TwoBlanks = QStringLiteral("  ");
const QString OneBlank = QStringLiteral(" ");
constexpr int DateTimeLength = 19; // "yyyy-MM-dd HH:mm:ss"
// The length of a card code: CardCodeOfLine cuts codes to it and IsFullCardCode demands it.
constexpr int CodeLength = 12;
} // namespace

QString CardCodeOfLine(const QString& line, CardWindow window)
{
    // The date and the time are the line's first two words. A date the reader
    // got wrong is handed on as built ("2024-1-32"), shorter or longer than
    // the 19 characters of a good one, and must not shift the code.
    const QString trimmed = line.trimmed();
    // Example: "2024-01-05 10:20:30 0123456789AB" gives dateEnd 10 and timeEnd 19, so rest is
    // "0123456789AB". A trimmed line with fewer than two blanks gives an empty rest.
    const qsizetype dateEnd = trimmed.indexOf(QLatin1Char(' '));
    const qsizetype timeEnd = dateEnd < 0 ? -1 : trimmed.indexOf(QLatin1Char(' '), dateEnd + 1);
    const QString rest = timeEnd < 0 ? QString() : trimmed.mid(timeEnd + 1).trimmed();
    // A 13-character rest such as "0123456789ABC" loses its last character; a rest of 14 stays
    // whole here and then fails IsFullCardCode.
    if (window == CardWindow::Event)
        return rest.size() == CodeLength + 1 ? rest.left(CodeLength) : rest;
    return rest.left(CodeLength);
}

bool IsFullCardCode(const QString& code)
{
    // Both letter cases pass, matching the store's case-blind code comparison.
    if (code.size() != CodeLength)
        return false;
    for (const QChar ch : code)
        if (!((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'))
              || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))))
            return false;
    return true;
}

QString DefaultName(const QString& format, int n)
{
    // QString::replace swaps every "%1" in a copy and leaves the format itself and any other %
    // sequence untouched.
    return QString(format).replace(QStringLiteral("%1"), QString::number(n));
}

QStringList RecordLineLog(const QString& line)
{
    const QString trimmed = line.trimmed();
    // Unlike CardCodeOfLine, this cuts at fixed positions. For "2024-01-05 10:20:30 0123456789AB"
    // the first line is "2024-01-05/10:20:30". The second is "센서번호 " followed by everything from
    // index 19 on, the leading blank included.
    return {trimmed.left(10).trimmed() + QLatin1Char('/') + trimmed.mid(10, 9).trimmed(),
            QStringLiteral("센서번호 ") + trimmed.mid(DateTimeLength), OneBlank, OneBlank};
}

QStringList FoundCardLog(const FoundTexts& texts, const QString& value, const QString& code)
{
    return {texts.outcome, value.trimmed(), texts.label + code, TwoBlanks, TwoBlanks};
}

QStringList NewCardLog(const CardTexts& texts, const QString& code)
{
    return {texts.newCard, code, TwoBlanks, TwoBlanks};
}

QStringList ReaderLineLog(const CardTexts& texts, const QString& readerNumber)
{
    return {texts.readerLine + readerNumber, TwoBlanks, TwoBlanks};
}

QStringList BadCardLog(const QString& line)
{
    return {QStringLiteral("잘못된 카드번호"), line.trimmed(), TwoBlanks, TwoBlanks};
}

QStringList KnownReaderLog(const ReaderTexts& texts, const QString& number)
{
    return {QString(), QString(), texts.knownPrefix + number + texts.knownSuffix};
}

QStringList NewReaderLog(const ReaderTexts& texts, const QString& number)
{
    return {QString(), QString(), texts.newFound + number, texts.newAdvice};
}

QString ReaderNumberLine(const QString& number)
{
    return QStringLiteral("리더기 번호") + number;
}

} // namespace registration
