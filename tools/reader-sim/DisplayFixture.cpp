/*
 * Turns a fixture text file into the fields of DisplayFixture. Lines strips each line's comment
 * and splits the rest into words, and load dispatches on the first word. That word picks the
 * reader number as text or as raw bytes, the clock, or a record. A record is either built by
 * ParseRecord into the reader's 16-byte layout or taken as 16 raw bytes. Declared reads only the
 * kind line and checks nothing else. The first bad line stops load, which puts the file, line
 * number and words in error.
 */
#include "DisplayFixture.h"

#include "ReaderBytes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

// The words of each line without comments; empty lines give no words.
QList<QStringList> Lines(QFile& file)
{
    QList<QStringList> lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString text = in.readLine();
        const qsizetype hash = text.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            text.truncate(hash);
        // Each line of the file gives exactly one entry, an empty one for a blank or comment-only
        // line, so load can count file lines by counting entries.
        lines << text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return lines;
}

std::optional<QByteArray> HexWords(const QStringList& words)
{
    // The words are joined first, so "31 32 00" and "313200" both give three bytes; an odd count
    // of digits, or no digits at all, fails the match.
    static const QRegularExpression pairs(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    const QString digits = words.join(QString());
    if (!pairs.match(digits).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

// "record DATE TIME CARD [plan P] [person N] [event E] [value V]"
std::optional<QByteArray> ParseRecord(const QStringList& words)
{
    static const QRegularExpression card(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    static const QRegularExpression value(QStringLiteral("^(\\d{1,4})\\.(\\d{2})$"));
    // words[0] is the keyword itself, so four words is the least, and each optional field adds a
    // name and a value, which keeps the count even. A field given twice keeps its last value.
    if (words.size() < 4 || words.size() % 2 != 0)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(words[1] + u' ' + words[2], QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!at.isValid() || !card.match(words[3]).hasMatch())
        return std::nullopt;
    int plan = 0;
    int person = 0;
    int event = 0;  // 0: no event
    int valueHundredths = 0;
    for (int i = 4; i < words.size(); i += 2) {
        bool ok = true;
        const QString& key = words[i];
        const QString& text = words[i + 1];
        if (key == QLatin1String("plan")) {
            plan = text.toInt(&ok);
            ok = ok && plan >= 0 && plan <= 99;
        } else if (key == QLatin1String("person")) {
            person = text.toInt(&ok);
            ok = ok && person >= 0 && person <= 9999;
        } else if (key == QLatin1String("event")) {
            event = text.toInt(&ok);
            ok = ok && event >= 1 && event <= 256;
        } else if (key == QLatin1String("value")) {
            const auto m = value.match(text);
            ok = m.hasMatch();
            // 1234.56 gives 1234 * 100 + 56 = 123456 hundredths; on a failed match the captures
            // are empty and give 0, but ok is already false.
            valueHundredths = m.captured(1).toInt() * 100 + m.captured(2).toInt();
        } else {
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    QByteArray record(16, '\0');
    record[0] = Bcd(plan);
    // Person 12 splits into 0 and 12, the 00 12 of the header's bytes example.
    record[1] = Bcd(person / 100);
    record[2] = Bcd(person % 100);
    const QByteArray cardBytes = QByteArray::fromHex(words[3].toLatin1());
    for (int i = 0; i < 3; ++i)
        record[3 + i] = cardBytes[i];
    // Only the year within the century is kept: 2024 gives 24.
    record[6] = Bcd(at.date().year() % 100);
    record[7] = Bcd(at.date().month());
    record[8] = Bcd(at.date().day());
    record[9] = Bcd(at.time().hour());
    record[10] = Bcd(at.time().minute());
    // The reader keeps the event's number minus one, and 0xFF where there is none.
    record[11] = static_cast<char>(event > 0 ? event - 1 : 0);
    record[12] = static_cast<char>(event > 0 ? 0x00 : 0xFF);
    // 123456 hundredths split into 12, 34 and 56 for the last three bytes; event 1 to 256 keeps 0
    // to 255 in record[11], which fits a byte.
    record[13] = Bcd(valueHundredths / 10000);
    record[14] = Bcd(valueHundredths / 100 % 100);
    record[15] = Bcd(valueHundredths % 100);
    return record;
}

} // namespace

bool DisplayFixture::Declared(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Only the first kind line with exactly two words counts; its value is compared without regard
    // to case, and the lines after it are not read.
    for (const QStringList& words : Lines(file))
        if (words.size() == 2 && words[0] == QLatin1String("kind"))
            return words[1].toLower() == QLatin1String("display");
    return false;
}

bool DisplayFixture::load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // number follows the lines of the file, because blank lines also give an entry, so an error
    // names the right line.
    int number = 0;
    for (const QStringList& words : Lines(file)) {
        ++number;
        if (words.isEmpty())
            continue;
        const QString& keyword = words[0];
        bool ok = true;
        if (keyword == QLatin1String("kind")) {
            // The kind line is only checked for having one value here; Declared is what reads that
            // value.
            ok = words.size() == 2;
        } else if (keyword == QLatin1String("reader")) {
            // A number may hold blanks; the line's words are joined back.
            readerText = words.mid(1).join(QLatin1Char(' '));
        } else if (keyword == QLatin1String("reader-bytes")) {
            const auto bytes = HexWords(words.mid(1));
            ok = bytes && bytes->size() == 8;
            if (ok)
                readerBytes = *bytes;
        } else if (keyword == QLatin1String("clock") && words.size() == 3) {
            // A clock line with any count of words other than three falls through to the final
            // else and fails.
            clock = QDateTime::fromString(words[1] + u' ' + words[2], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            ok = clock.isValid();
        } else if (keyword == QLatin1String("record")) {
            const auto record = ParseRecord(words);
            ok = record.has_value();
            if (ok)
                records << *record;
        } else if (keyword == QLatin1String("bytes")) {
            const auto bytes = HexWords(words.mid(1));
            ok = bytes && bytes->size() == 16;
            if (ok)
                records << *bytes;
        } else {
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("%1:%2: cannot read \"%3\"").arg(path).arg(number).arg(words.join(u' '));
            return false;
        }
    }
    // Without a clock line, the reader starts at the time of loading.
    if (!clock.isValid())
        clock = QDateTime::currentDateTime();
    return true;
}
