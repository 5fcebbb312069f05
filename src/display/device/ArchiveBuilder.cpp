/*
 * Builds the archive sent to the display reader. It holds plan, checkpoint-time, personnel,
 * checkpoint-card, checkpoint-name and event entries, each split into a packet series, plus one
 * summary frame. Build checks the selection, then calls PlanEntries (which collects checkpoint
 * times through CheckpointTimeEntries), PersonEntries, CheckpointList and EventEntries. Any of
 * these can throw a Refusal or a database error, which Build turns into a message in problem and
 * an empty result. InSendingOrder and SeriesOf use the same order of series, so a packet's index
 * in the sending list maps back to its series.
 */
#include "display/device/ArchiveBuilder.h"

#include "display/plans/DisplayPersonnel.h"
#include "display/plans/DisplayPlanTexts.h"
#include "display/plans/DisplayPlanTimetable.h"
#include "link/FrameProtocol.h"
#include "link/HexBytes.h"
#include "platform/Database.h"

#include <QHash>
#include <QTime>

namespace displaydevice {

namespace {

using readerlink::FrameCommand;

constexpr char SummaryConstant = 0x3C;
constexpr char PlanConstant = 0x01;
constexpr int CardDigits = 6;

// Why the archive cannot be built, for the user; thrown out of the building.
struct Refusal {
    QString why;
};

// The first line says that nothing was sent.
QString Refused(const QString& why)
{
    return QStringLiteral("아카이브를 보내지 않았습니다.\n") + why;
}

// Returns the Refusal rather than throwing it: callers either throw it or take its text.
Refusal TooMany(const QString& what, qsizetype count, int most)
{
    return {QStringLiteral("%1이(가) %2개입니다. 한 번에 %3개까지 보낼 수 있습니다.").arg(what).arg(count).arg(most)};
}

// Writes 16 bits high byte first, keeping only the low 16 bits of value. For example, 300 gives 01
// 2C.
void PutWord(QByteArray& bytes, int value)
{
    bytes += static_cast<char>((value >> 8) & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}

// Decimal digits only, one to `most` of them.
bool IsNumber(const QString& text, int most)
{
    // Empty text, or text longer than most, fails before any digit is looked at.
    if (text.isEmpty() || text.size() > most)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Each pair of decimal digits as one BCD byte ("0012" gives 00 12).
QByteArray BcdDigits(const QString& digits)
{
    QByteArray bytes;
    // A lone last digit is dropped: "123" gives one byte, for "12". Callers here pass two or four
    // digits.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(readerlink::ToBcd(digits.mid(i, 2).toInt()));
    return bytes;
}

QByteArray TimeOfDay(const QTime& time)
{
    // Hour then minute, each in BCD; seconds are not sent.
    QByteArray bytes;
    bytes += static_cast<char>(readerlink::ToBcd(time.hour()));
    bytes += static_cast<char>(readerlink::ToBcd(time.minute()));
    return bytes;
}

// The card code's three bytes: exactly six hex digits.
QByteArray CardBytes(const QString& code, const QString& place)
{
    const QString digits = code.trimmed();
    // HexToBytes runs only on exactly six characters. If the length is wrong or the conversion
    // fails, the place is refused.
    bool ok = digits.size() == CardDigits;
    const QByteArray bytes = ok ? readerlink::HexToBytes(digits, &ok) : QByteArray();
    if (!ok)
        throw Refusal {QStringLiteral("장소 \"%1\"의 카드번호 \"%2\"은(는) 여섯 자리 16진수가 아닙니다.").arg(place, digits)};
    return bytes;
}

} // namespace

QList<QByteArray> ArchivePackets::InSendingOrder() const
{
    // The series go in the order plans, checkpoint times, persons, cards, checkpoint names,
    // events, with the summary last. SeriesOf counts in this same order.
    return PlanPackets + CheckpointTimePackets + PersonPackets + CardPackets + CheckpointNamePackets + EventPackets
        + QList<QByteArray> {SummaryPacket};
}

ArchiveSeries ArchivePackets::SeriesOf(int packet) const
{
    const qsizetype counts[] = {PlanPackets.size(), CheckpointTimePackets.size(), PersonPackets.size(),
                                CardPackets.size(), CheckpointNamePackets.size(), EventPackets.size()};
    int series = 0;
    // Each series' size is subtracted until the index falls inside one. For example, with 2 plan
    // packets and 3 time packets, packet 4 becomes 2, which is less than 3, giving series index 1.
    // Past all six series the packet is the summary.
    for (const qsizetype count : counts) {
        if (packet < count)
            return static_cast<ArchiveSeries>(series);
        packet -= static_cast<int>(count);
        ++series;
    }
    return ArchiveSeries::Summary;
}

QString EventsLeftOutQuestion(const ArchivePackets& archive)
{
    // At most ten numbers are named; for example, 13 left-out events name ten and add a count of
    // 3.
    constexpr int Named = 10;
    const QStringList& numbers = archive.EventsLeftOut;
    QString named = numbers.mid(0, Named).join(QStringLiteral(", "));
    if (numbers.size() > Named)
        named += QStringLiteral(" 외 %1개").arg(numbers.size() - Named);
    return QStringLiteral("사건 %1개는 리더기에 보내지 않습니다: %2\n"
                          "리더기는 번호 1에서 255까지의 사건만 받습니다.\n"
                          "나머지 사건 %3개만 보내시겠습니까?")
        .arg(numbers.size())
        .arg(named)
        .arg(archive.EventsSent);
}

ArchiveItem ArchiveItem::FromListText(const QString& text)
{
    // Text without a tab is all number, with an empty name. After a tab, only the name is trimmed.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {text, QString()};
    return {text.left(tab), text.mid(tab + 1).trimmed()};
}

QString ArchiveItem::ListText() const
{
    return number + QLatin1Char('\t') + name;
}

// The series is trimmed once here, because every query binds it unchanged.
ArchiveBuilder::ArchiveBuilder(std::shared_ptr<platform::Database> db, QString series, platform::CodePage codePage)
    : m_db(std::move(db))
    , m_series(series.trimmed())
    , m_codePage(std::move(codePage))
{
}

std::optional<ArchivePackets> ArchiveBuilder::Build(const QList<ArchiveItem>& plans,
                                                    const QList<ArchiveItem>& persons, QString* problem) const
{
    // problem may be null; the empty result alone then signals the refusal.
    const auto refuse = [problem](const QString& text) {
        if (problem)
            *problem = text;
        return std::nullopt;
    };
    // These checks run before any database read.
    if (plans.isEmpty())
        return refuse(Refused(QStringLiteral("순찰지점이 있는 계획을 하나 이상 선택하세요.")));
    if (persons.isEmpty())
        return refuse(Refused(QStringLiteral("인원을 한 명 이상 선택하세요.")));
    if (plans.size() > MostItemsPerArchive)
        return refuse(Refused(TooMany(QStringLiteral("선택한 계획"), plans.size(), MostItemsPerArchive).why));
    if (persons.size() > MostItemsPerArchive)
        return refuse(Refused(TooMany(QStringLiteral("선택한 인원"), persons.size(), MostItemsPerArchive).why));

    ArchivePackets archive;
    try {
        QByteArray times;
        // PlanEntries also fills times, and the plan entries hold offsets into those times, so
        // both come from the same pass over the plans.
        const QByteArray planEntries = PlanEntries(plans, times);
        const QByteArray personEntries = PersonEntries(persons);
        QByteArray cards;
        QByteArray names;
        const int checkpoints = CheckpointList(plans, cards, names);
        QByteArray events;
        const int eventCount = EventEntries(events, archive.EventsLeftOut);
        archive.EventsSent = eventCount;

        archive.PlanPackets = readerlink::PacketSeries(FrameCommand::Plans, planEntries);
        archive.CheckpointTimePackets = readerlink::PacketSeries(FrameCommand::CheckpointTimes, times);
        archive.PersonPackets = readerlink::PacketSeries(FrameCommand::Personnel, personEntries);
        archive.CardPackets = readerlink::PacketSeries(FrameCommand::CheckpointCards, cards);
        archive.CheckpointNamePackets = readerlink::PacketSeries(FrameCommand::CheckpointNames, names);
        archive.EventPackets = readerlink::PacketSeries(FrameCommand::Events, events);

        QByteArray summary;
        // Counts go out as single bytes, except checkpoints, which go out as a 16-bit word.
        // Persons and plans are held to MostItemsPerArchive by the checks above, and events by
        // EventEntries.
        summary += static_cast<char>(persons.size());
        summary += static_cast<char>(eventCount);
        PutWord(summary, checkpoints);
        summary += static_cast<char>(plans.size());
        summary += SummaryConstant;
        archive.SummaryPacket = readerlink::CommandFrame(FrameCommand::ArchiveSummary, summary);
    } catch (const Refusal& refusal) {
        return refuse(Refused(refusal.why));
    } catch (const platform::DbError& error) {
        return refuse(Refused(QStringLiteral("데이터베이스를 읽지 못했습니다: %1").arg(QString::fromUtf8(error.what()))));
    }
    return archive;
}

QByteArray ArchiveBuilder::NameField(const QString& name, int width, const QString& owner) const
{
    const QString trimmed = name.trimmed();
    // Length is measured in code-page bytes, not characters, so a name with few characters can
    // still be too wide.
    const int length = m_codePage.length(trimmed);
    if (length > width)
        throw Refusal {QStringLiteral("%1의 이름 \"%2\"은(는) %3바이트입니다. %4바이트까지 보낼 수 있습니다.")
            .arg(owner, trimmed)
            .arg(length)
            .arg(width)};
    return m_codePage.fixedWidth(trimmed, width);
}

QByteArray ArchiveBuilder::PlanEntries(const QList<ArchiveItem>& plans, QByteArray& checkpointTimes) const
{
    QByteArray entries;
    for (const ArchiveItem& plan : plans) {
        const QString number = plan.number.trimmed();
        // The size check is needed because IsNumber with 2 also accepts a single digit.
        if (number.size() != 2 || !IsNumber(number, 2))
            throw Refusal {QStringLiteral("계획 번호 \"%1\"은(는) 두 자리 숫자가 아닙니다.").arg(number)};
        // first is the position of this plan's first checkpoint time among all plans' entries. For
        // example, if 5 entries came before and this plan adds 3, first is 5, visits is 8, and the
        // entry records 5 and 3.
        const int first = static_cast<int>(checkpointTimes.size() / CheckpointTimeEntryBytes);
        checkpointTimes += CheckpointTimeEntries(plan);
        const int visits = static_cast<int>(checkpointTimes.size() / CheckpointTimeEntryBytes);
        // The limit applies to the running total across all plans.
        if (visits > MostEntriesPerSeries)
            throw TooMany(QStringLiteral("순찰지점 방문"), visits, MostEntriesPerSeries);

        QByteArray entry = BcdDigits(number);
        entry += NameField(plan.name, PlanNameBytes, QStringLiteral("계획 %1").arg(number));
        PutWord(entry, first);
        PutWord(entry, visits - first);
        entry += PlanConstant;
        // The entry is padded with zero bytes to PlanEntryBytes; leftJustified does not cut a
        // longer one.
        entries += entry.leftJustified(PlanEntryBytes, '\0');
    }
    // Plans whose routes have no stops in the series add no times. If none of the chosen plans has
    // any, the build is refused.
    if (checkpointTimes.isEmpty())
        throw Refusal {QStringLiteral("선택한 계획에 순찰지점이 없습니다. 순찰지점이 있는 계획을 하나 이상 선택하세요.")};
    return entries;
}

QByteArray ArchiveBuilder::CheckpointTimeEntries(const ArchiveItem& plan) const
{
    const QString number = plan.number.trimmed();
    // Route by route, in the order the plan's lines first name them; a
    // route's lines by their start, each line's stops in their order. A line
    // ends where the next begins, also on the same route at the same start.
    auto visits = m_db->prepare(QStringLiteral(
        "SELECT l.id, l.xlmc, l.kssj, s.dd, s.dxydsj FROM gtjhxl l JOIN gtxlsz s ON s.xlmc = l.xlmc "
        "WHERE l.bh = ? AND s.sblb = ? "
        "ORDER BY (SELECT min(f.id) FROM gtjhxl f WHERE f.bh = l.bh AND f.xlmc = l.xlmc), l.kssj, l.id, s.sx, s.id"));
    visits.bind(1, number).bind(2, m_series);
    auto cards = m_db->prepare(QStringLiteral("SELECT nh FROM gtnhdd WHERE dd = ? AND sblb = ? ORDER BY id LIMIT 1"));

    QByteArray entries;
    std::optional<int> warningSeconds;
    QHash<QString, QByteArray> cardOfPlace;
    qint64 line = -1;
    QTime due;
    int travel = 0;
    while (visits.step()) {
        const QString route = visits.text(1);
        // The warning minutes are read only once the plan has at least one visit, from the plan's
        // first gtjhsz row. A plan without visits never needs a valid value.
        if (!warningSeconds) {
            const QString minutes = m_db->scalar(QStringLiteral("SELECT tssj FROM gtjhsz WHERE bh = ? ORDER BY rowid"),
                                                 {number}).toString().trimmed();
            bool ok = false;
            const int value = minutes.toInt(&ok);
            if (!ok || value < 0)
                throw Refusal {QStringLiteral("계획 %1의 제시 시간 \"%2\"은(는) 분 단위 숫자가 아닙니다.").arg(number, minutes)};
            // For example, 5 minutes gives 300 seconds, which is subtracted from each due time to
            // get the warning time.
            warningSeconds = value * 60;
        }
        // A new line id resets the due time to that line's start and the travel time to zero.
        if (visits.value(0).toLongLong() != line) {
            line = visits.value(0).toLongLong();
            const QString start = visits.text(2).trimmed();
            due = QTime::fromString(start, displayplans::TimeOfDayFormat);
            if (!due.isValid())
                throw Refusal {QStringLiteral("계획 %1 노선 \"%2\"의 시작시간 \"%3\"은(는) 올바른 시각이 아닙니다.").arg(number, route, start)};
            travel = 0;
        }
        const QString place = visits.text(3);
        // Each place's card is looked up once per plan, taking the place's first card by id in the
        // series.
        if (!cardOfPlace.contains(place)) {
            cards.reset();
            cards.bind(1, place).bind(2, m_series);
            if (!cards.step())
                throw Refusal {QStringLiteral("장소 \"%1\"(계획 %2, 노선 \"%3\")에 등록된 카드가 없습니다.").arg(place, number, route)};
            cardOfPlace.insert(place, CardBytes(cards.text(0), place));
        }
        // The due time moves on by the travel time read from the previous stop row, so a line's
        // first stop is due at its start. For example, with a start of 08:00 and 600 seconds on
        // stop one, stop two is due at 08:10.
        due = due.addSecs(travel);
        // Each entry holds the card bytes, the due hour and minute, the warning hour and minute,
        // then a zero byte. QTime wraps past midnight: due 00:03 with 5 warning minutes gives
        // 23:58.
        entries += cardOfPlace.value(place) + TimeOfDay(due) + TimeOfDay(due.addSecs(-*warningSeconds)) + '\0';
        // A travel time that cannot be read counts as zero.
        travel = displayplans::TravelSeconds(visits.value(4)).value_or(0);
    }
    return entries;
}

QByteArray ArchiveBuilder::PersonEntries(const QList<ArchiveItem>& persons) const
{
    QByteArray entries;
    for (const ArchiveItem& person : persons) {
        const QString number = person.number.trimmed();
        // Up to four digits, padded with zeros on the left: "12" becomes 0012 and is sent as 00
        // 12.
        if (!IsNumber(number, 4))
            throw Refusal {QStringLiteral("인원 번호 \"%1\"은(는) 네 자리까지의 숫자가 아닙니다.").arg(number)};
        QByteArray entry = BcdDigits(number.rightJustified(4, QLatin1Char('0')));
        entry += NameField(person.name, displayplans::PersonNameBytes, QStringLiteral("인원 %1").arg(number));
        entries += entry.leftJustified(PersonEntryBytes, '\0');
    }
    return entries;
}

int ArchiveBuilder::CheckpointList(const QList<ArchiveItem>& plans, QByteArray& cards, QByteArray& names) const
{
    // One row for every line of the plan, stop of its route and card of the
    // stop's place: the reader matches a card read against any of them.
    auto rows = m_db->prepare(QStringLiteral(
        "SELECT n.nh, n.dd FROM gtjhxl l JOIN gtxlsz s ON s.xlmc = l.xlmc JOIN gtnhdd n ON n.dd = s.dd "
        "WHERE l.bh = ? AND s.sblb = ? AND n.sblb = ? ORDER BY l.kssj, l.id, s.sx, s.id, n.id"));
    // count runs across all plans. A card repeated by several lines or stops is listed once per
    // row.
    int count = 0;
    for (const ArchiveItem& plan : plans) {
        rows.reset();
        rows.bind(1, plan.number.trimmed()).bind(2, m_series).bind(3, m_series);
        while (rows.step()) {
            const QString place = rows.text(1).trimmed();
            // Cards and names stay aligned: each row adds one card entry and one name field.
            cards += CardBytes(rows.text(0), place) + '\0';
            names += m_codePage.fixedWidth(place, CheckpointNameBytes);
            ++count;
        }
    }
    if (count > MostEntriesPerSeries)
        throw TooMany(QStringLiteral("순찰지점 카드"), count, MostEntriesPerSeries);
    return count;
}

int ArchiveBuilder::EventEntries(QByteArray& events, QStringList& leftOut) const
{
    auto rows = m_db->prepare(QStringLiteral("SELECT bh, sj FROM gtsjsz WHERE sblb = ? ORDER BY id"));
    rows.bind(1, m_series);
    int count = 0;
    while (rows.step()) {
        const QString number = rows.text(0).trimmed();
        // Anything that is not one to three digits becomes 0 and is refused, as are "0" and "000".
        const int value = IsNumber(number, 3) ? number.toInt() : 0;
        if (value < 1)
            throw Refusal {QStringLiteral("사건 번호 \"%1\"은(는) 1에서 255 사이의 숫자가 아닙니다.").arg(number)};
        // Numbers above MostItemsPerArchive are left out rather than refused, and
        // EventsLeftOutQuestion names them.
        if (value > MostItemsPerArchive) {
            leftOut << number;
            continue;
        }
        events += static_cast<char>(value);
        events += NameField(rows.text(1), EventNameFieldBytes, QStringLiteral("사건 %1").arg(number));
        ++count;
    }
    // Which refusal applies depends on whether the series has any events at all.
    if (count == 0 && !leftOut.isEmpty())
        throw Refusal {QStringLiteral("보낼 수 있는 사건이 없습니다. 리더기는 번호 1에서 255까지의 사건만 받습니다.")};
    if (count == 0)
        throw Refusal {QStringLiteral("이 시리즈에 사건이 없습니다. 사건을 먼저 등록하세요.")};
    // Checked after the loop, on the count of events actually kept.
    if (count > MostItemsPerArchive)
        throw TooMany(QStringLiteral("사건"), count, MostItemsPerArchive);
    return count;
}

} // namespace displaydevice
