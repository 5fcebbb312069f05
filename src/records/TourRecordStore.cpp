#include "records/TourRecordStore.h"

#include "platform/StoredTime.h"
#include "program/MainSettingsRow.h"
#include "program/ProgramState.h"
#include "registration/RegistrationRules.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QTime>

#include <optional>

namespace records {

namespace {

constexpr int CardCodeLength = 12;
constexpr int FrameRecordDigits = 32;

const QString PolledNoEvent = QStringLiteral("순찰내역없음");
const QString StreamNoEvent = QStringLiteral("순찰내역상황발생 없슴");

bool IsHexDigits(const QString& text, int length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

bool IsDecimalDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// Codes and numbers are keyed without regard to letter case.
QString Fold(const QString& code)
{
    return code.toUpper();
}

// One record line as the storing reads it: its date and time are its first
// two words (a date the reader got wrong may be shorter or longer than ten
// characters), the rest is the card code, followed on an RFID line by the
// key digit.
struct RecordLine {
    QString code;
    QString dateTime; // "yyyy-MM-dd HH:mm:ss" when the line is sound
    QChar key;        // null when the line carries no key digit
    bool fullCode = false;
};

RecordLine ParseLine(const QString& text)
{
    RecordLine line;
    const QString trimmed = text.trimmed();
    const qsizetype dateEnd = trimmed.indexOf(QLatin1Char(' '));
    const qsizetype timeEnd = dateEnd < 0 ? -1 : trimmed.indexOf(QLatin1Char(' '), dateEnd + 1);
    if (timeEnd < 0)
        return line;
    const QString rest = trimmed.mid(timeEnd + 1).trimmed();
    line.code = rest.size() == CardCodeLength + 1 ? rest.left(CardCodeLength) : rest;
    if (rest.size() == CardCodeLength + 1)
        line.key = rest.at(CardCodeLength);
    // Whole as registration has it: twelve hex digits.
    line.fullCode = registration::IsFullCardCode(line.code);
    line.dateTime = trimmed.left(dateEnd) + QLatin1Char(' ') + trimmed.mid(dateEnd + 1, timeEnd - dateEnd - 1).trimmed();
    return line;
}

// The stored form of a record line's time, or null when the line's date and
// time are not a valid "yyyy-MM-dd HH:mm:ss" (the row then has no time).
QVariant StoredTime(const QString& dateTime)
{
    if (dateTime.size() != 19 || dateTime.at(4) != u'-' || dateTime.at(7) != u'-' || dateTime.at(10) != u' '
        || dateTime.at(13) != u':' || dateTime.at(16) != u':')
        return {};
    const auto number = [&](int from, int length) {
        const QString digits = dateTime.mid(from, length);
        return IsDecimalDigits(digits) ? digits.toInt() : -1;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return {};
    return dateTime;
}

// The display reader's five BCD bytes (year, month, day, hour, minute) as
// "yyyy-MM-dd HH:mm:00"; its two-digit year is of this century. A date that
// is not valid becomes the zero date.
QString FrameTime(const QString& digits)
{
    QList<int> parts;
    for (int i = 0; i < 10; i += 2) {
        const QString pair = digits.mid(i, 2);
        parts << (IsDecimalDigits(pair) ? pair.toInt() : -1);
    }
    const QDate date(2000 + parts[0], parts[1], parts[2]);
    if (parts[0] < 0 || !date.isValid() || parts[3] < 0 || parts[3] > 23 || parts[4] < 0 || parts[4] > 59)
        return ZeroDateTime;
    return QDateTime(date, QTime(parts[3], parts[4])).toString(platform::StoredTimeFormat);
}

// Key → value of the first row (in the order the query gives) for each key,
// the value trimmed: a look-up takes the first row found.
QHash<QString, QString> FirstByKey(const std::shared_ptr<platform::Database>& db, const QString& sql,
                                   const QVariantList& params)
{
    QHash<QString, QString> values;
    platform::Statement st = db->prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        if (st.isNull(0))
            continue;
        const QString key = Fold(st.text(0));
        if (!values.contains(key))
            values.insert(key, st.text(1).trimmed());
    }
    return values;
}

QString Found(const QHash<QString, QString>& table, const QString& key, const QString& otherwise)
{
    const auto it = table.constFind(Fold(key));
    return it == table.constEnd() ? otherwise : *it;
}

} // namespace

bool KeyedEventTable::inForce() const
{
    return KeyedSeries == program::Series::Fern;
}

namespace {

// Fills the slots that have a preinstalled row and puts the table in force.
void ReadKeyedSlots(const std::shared_ptr<platform::Database>& db, KeyedEventTable& table)
{
    platform::Statement st = db->prepare(QStringLiteral("SELECT sj FROM gtsjsz WHERE sblb = ? ORDER BY id"));
    st.bind(1, program::Series::Fern);
    for (size_t slot = 0; slot < table.KeyedEvents.size() && st.step(); ++slot)
        table.KeyedEvents[slot] = st.text(0).trimmed();
    table.KeyedSeries = program::Series::Fern;
}

} // namespace

void LoadKeyedEvents(const std::shared_ptr<platform::Database>& db, KeyedEventTable& table)
{
    try {
        const auto settings = program::MainSettingsRow::Read(db);
        if (!settings || settings->series != program::Series::Fern) {
            table.KeyedSeries.clear();
            return;
        }
        ReadKeyedSlots(db, table);
    } catch (const platform::DbError&) {
        table.KeyedSeries.clear();
    }
}

KeyedEventTable PreinstalledKeyedEvents(const std::shared_ptr<platform::Database>& db)
{
    KeyedEventTable table;
    ReadKeyedSlots(db, table);
    return table;
}

RecordPump PumpEventsEvery(int milliseconds)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer, milliseconds] {
        if (timer->elapsed() >= milliseconds) {
            QCoreApplication::processEvents();
            timer->restart();
        }
        return true;
    };
}

const QString& NoEventText(LinePath path)
{
    return path == LinePath::Polled ? PolledNoEvent : StreamNoEvent;
}

TourRecordStore::TourRecordStore(std::shared_ptr<platform::Database> db, const QString& series)
    : m_db(std::move(db))
    , m_series(series.trimmed())
{
    // A download of fifty thousand rows is one transaction: with the default
    // page cache its pages spill to the encrypted file halfway, which doubles
    // the time. The cache only grows as far as it is used.
    try {
        m_db->exec(QStringLiteral("PRAGMA cache_size = -16384"));
    } catch (const platform::DbError&) {
    }
}

std::optional<QString> TourRecordStore::ReaderAttribute(const QString& readerNumber)
{
    platform::Statement st = m_db->prepare(
        QStringLiteral("SELECT bhsx FROM gtbhsz WHERE bh = ? COLLATE NOCASE AND sblb = ? ORDER BY id LIMIT 1"));
    st.bind(1, readerNumber.trimmed()).bind(2, m_series);
    if (!st.step())
        return std::nullopt;
    return st.text(0).trimmed();
}

StoreOutcome TourRecordStore::StoreLines(LinePath path, const QString& readerNumber, const QStringList& lines,
                                         const KeyedEventTable& keyed, const RecordPump& pump,
                                         const std::function<void()>& alsoWrite)
{
    StoreOutcome outcome;
    if (lines.isEmpty())
        return outcome;
    try {
        platform::Transaction transaction(m_db);
        const QString attribute = ReaderAttribute(readerNumber).value_or(Placeholder::UnknownReader);
        const QVariantList series {m_series};
        const auto persons =
            FirstByKey(m_db, QStringLiteral("SELECT nh, ry FROM gtnhry WHERE sblb = ? ORDER BY id"), series);
        const auto places =
            FirstByKey(m_db, QStringLiteral("SELECT nh, dd FROM gtnhdd WHERE sblb = ? ORDER BY id"), series);
        const auto events =
            FirstByKey(m_db, QStringLiteral("SELECT nh, sj FROM gtsjsz WHERE sblb = ? ORDER BY id"), series);
        platform::Statement insert = m_db->prepare(
            QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sblb) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // The person of the last person card lasts for this download only.
        QString person;
        const auto write = [&](const RecordLine& line, const QString& place, const QString& event) {
            insert.reset();
            insert.bindAll({line.code, person.isEmpty() ? Placeholder::Patroller : person, place,
                            StoredTime(line.dateTime), attribute, event, m_series});
            insert.exec();
            ++outcome.storedCount;
        };

        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (pump && !pump())
                return {StoreOutcome::Kind::Stopped, 0, 0};
            const RecordLine line = ParseLine(lines.at(i));
            // A record cut short or never received holds no card to resolve.
            if (!line.fullCode) {
                ++outcome.notStored;
                continue;
            }
            const QString code = Fold(line.code);
            if (const auto it = persons.constFind(code); it != persons.constEnd()) {
                person = *it;
                continue;
            }
            if (const auto it = places.constFind(code); it != places.constEnd()) {
                QString event = NoEventText(path);
                if (keyed.inForce()) {
                    // Only an RFID line carries a key; without one the visit
                    // stays, with no event.
                    if (line.key >= u'0' && line.key <= u'9')
                        event = keyed.KeyedEvents[line.key.unicode() - u'0'].trimmed();
                } else {
                    // Event cards read directly after the checkpoint are used
                    // up; the last of them names the event.
                    while (i + 1 < lines.size()) {
                        const RecordLine next = ParseLine(lines.at(i + 1));
                        const auto found = next.fullCode ? events.constFind(Fold(next.code)) : events.constEnd();
                        if (found == events.constEnd())
                            break;
                        event = *found;
                        ++i;
                    }
                }
                write(line, *it, event);
                continue;
            }
            if (events.contains(code))
                continue;
            write(line, Placeholder::UnknownPlace, Placeholder::Unconfirmed);
        }
        if (alsoWrite)
            alsoWrite();
        transaction.commit();
        outcome.kind = StoreOutcome::Kind::Stored;
        return outcome;
    } catch (const platform::DbError&) {
        return {StoreOutcome::Kind::Failed, 0, outcome.notStored};
    }
}

StoreOutcome TourRecordStore::StoreFrameRecords(const QString& readerNumber, const QStringList& records,
                                                const RecordPump& pump)
{
    StoreOutcome outcome;
    if (records.isEmpty())
        return outcome;
    try {
        platform::Transaction transaction(m_db);
        const QString reader = readerNumber.trimmed();
        const QString attribute = ReaderAttribute(reader).value_or(QString());
        const QVariantList series {m_series};
        // Plans have no series.
        const auto plans = FirstByKey(m_db, QStringLiteral("SELECT bh, jhmc FROM gtjhsz ORDER BY rowid"), {});
        const auto persons =
            FirstByKey(m_db, QStringLiteral("SELECT bh, ry FROM gtnhry WHERE sblb = ? ORDER BY id"), series);
        const auto places =
            FirstByKey(m_db, QStringLiteral("SELECT nh, dd FROM gtnhdd WHERE sblb = ? ORDER BY id"), series);
        const auto events =
            FirstByKey(m_db, QStringLiteral("SELECT bh, sj FROM gtsjsz WHERE sblb = ? ORDER BY id"), series);
        platform::Statement insert = m_db->prepare(
            QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, bhsx, sj, sjsz, jhmc, sblb) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

        for (const QString& text : records) {
            if (pump && !pump())
                return {StoreOutcome::Kind::Stopped, 0, 0};
            const QString record = text.trimmed().toUpper();
            if (!IsHexDigits(record, FrameRecordDigits)) {
                ++outcome.notStored;
                continue;
            }
            const QString plan = record.mid(0, 2);
            const QString personNumber = record.mid(2, 4);
            const QString checkpoint = record.mid(6, 6);
            const QString moment = record.mid(12, 10);
            const QString eventCode = record.mid(22, 2);
            const QString flag = record.mid(24, 2);
            const QString value = record.mid(26, 6);

            QString event = Placeholder::Unconfirmed;
            QString valueText = Placeholder::NoValue;
            // FF: the record carries no event and no value.
            if (flag != QLatin1String("FF")) {
                // The reader reports an event as its number minus one, in binary.
                const int number = (eventCode.toInt(nullptr, 16) + 1) % 256;
                const auto found = events.constFind(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
                if (found != events.constEnd()) {
                    event = *found;
                    valueText = value.left(4) + QLatin1Char('.') + value.mid(4);
                    if (valueText.contains(QLatin1Char('F')))
                        valueText = Placeholder::NoValue;
                }
            }
            insert.reset();
            insert.bindAll({checkpoint, Found(persons, personNumber, Placeholder::NoPerson),
                            Found(places, checkpoint, Placeholder::NoCheckpoint), FrameTime(moment), reader,
                            attribute, event, valueText, Found(plans, plan, Placeholder::NoPlan),
                            program::Series::Thorn});
            insert.exec();
            ++outcome.storedCount;
        }
        transaction.commit();
        outcome.kind = StoreOutcome::Kind::Stored;
        return outcome;
    } catch (const platform::DbError&) {
        return {StoreOutcome::Kind::Failed, 0, outcome.notStored};
    }
}

} // namespace records
