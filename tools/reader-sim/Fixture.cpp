/*
 * Reads the fixture text file line by line: everything from a '#' on is dropped, the rest is split
 * into words, and the first word picks what the line sets. Record lines go through ParseRecord,
 * and bytes lines become records that carry only raw bytes; both are appended in file order. The
 * first line that does not read ends the load, with the path and line number in error. After the
 * whole file, a missing kind is an error and a missing clock becomes the current time.
 */
#include "Fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Checks the pattern of each word before converting it; words[0] is the keyword and is not looked
// at. For example, "record 12-25 14:30 12345678" gives month 12, day 25, hour 14, minute 30 and
// card 0x12345678. Month, day, hour and minute are only held to one or two digits, not to calendar
// ranges.
bool ParseRecord(const QStringList& words, FixtureRecord& record)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
    static const QRegularExpression card(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (words.size() < 4 || words.size() > 5)
        return false;
    const auto d = date.match(words[1]);
    const auto t = time.match(words[2]);
    if (!d.hasMatch() || !t.hasMatch() || !card.match(words[3]).hasMatch())
        return false;
    record.month = d.captured(1).toInt();
    record.day = d.captured(2).toInt();
    record.hour = t.captured(1).toInt();
    record.minute = t.captured(2).toInt();
    // The card pattern allows at most eight hex digits, so the value always fits in 32 bits.
    record.card = words[3].toUInt(nullptr, 16);
    // The event key is an optional fifth word; without it the key keeps its default of 0.
    if (words.size() == 5) {
        bool ok = false;
        record.key = words[4].toInt(&ok);
        if (!ok || record.key < 0 || record.key > 9)
            return false;
    }
    return true;
}

} // namespace

bool Fixture::load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        ++number;
        QString text = in.readLine();
        // A '#' cuts the line wherever it stands, even in the middle of a word.
        const qsizetype hash = text.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            text.truncate(hash);
        // simplified() folds runs of spaces and tabs into single spaces, so the split gives clean
        // words, and a line that was only a comment gives none.
        const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString& keyword = words[0];
        bool ok = true;
        // A known keyword with the wrong number of words falls through to the final else and fails
        // the load.
        if (keyword == QLatin1String("kind") && words.size() == 2) {
            kind = words[1].toLower();
        } else if (keyword == QLatin1String("reader") && words.size() == 2) {
            reader = words[1];
        } else if (keyword == QLatin1String("clock") && words.size() == 3) {
            // The two words join as "2024-05-17 09:08"; a date or time that does not exist leaves
            // the clock invalid and fails the line.
            clock = QDateTime::fromString(words[1] + u' ' + words[2], QStringLiteral("yyyy-MM-dd HH:mm"));
            ok = clock.isValid();
        } else if (keyword == QLatin1String("record")) {
            FixtureRecord record;
            ok = ParseRecord(words, record);
            if (ok)
                records.append(record);
        } else if (keyword == QLatin1String("bytes") && words.size() > 1) {
            static const QRegularExpression pairs(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
            // The hex words are joined before the check, so only the total count of digits has to
            // be even: "0 030" passes as 00 30, while "0 03" fails.
            const QString digits = words.mid(1).join(QString());
            ok = pairs.match(digits).hasMatch();
            if (ok) {
                FixtureRecord record;
                record.raw = QByteArray::fromHex(digits.toLatin1());
                records.append(record);
            }
        } else {
            ok = false;
        }
        if (!ok) {
            // number counts every physical line from 1, blank and comment lines included.
            error = QStringLiteral("%1:%2: cannot read \"%3\"").arg(path).arg(number).arg(text.trimmed());
            return false;
        }
    }
    if (kind.isEmpty()) {
        error = QStringLiteral("%1: no kind given").arg(path);
        return false;
    }
    // A file without a clock line starts the reader at the moment of loading.
    if (!clock.isValid())
        clock = QDateTime::currentDateTime();
    return true;
}
