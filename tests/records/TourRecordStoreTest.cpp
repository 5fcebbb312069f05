// Storing downloads as tour records: the resolution of record lines into
// persons, checkpoints and events, the display reader's 16-byte records, and
// one transaction per download.

#include "program/ProgramState.h"
#include "records/TourRecordStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

// Reader registered in the fixture with the attribute ' 정문리더 ', which rows carry trimmed.
const QString Reader = QStringLiteral("1A2B");

// Card codes of the fixture.
const QString PersonA = QStringLiteral("0000AAAA0001");
const QString PersonB = QStringLiteral("0000AAAA0002");
const QString NamelessPerson = QStringLiteral("0000AAAA0003");
// Checkpoint cards registered under series "0".
const QString Gate = QStringLiteral("0000CCCC0001");
const QString Back = QStringLiteral("0000CCCC0002");
// Event cards registered under series "0".
const QString Fire = QStringLiteral("0000EEEE0001");
const QString Leak = QStringLiteral("0000EEEE0002");
// Registered both as person and checkpoint, and as checkpoint and event, to show which lookup
// wins.
const QString PersonAndPlace = QStringLiteral("0000DDDD0001");
const QString PlaceAndEvent = QStringLiteral("0000DDDD0002");
// Registered as a checkpoint only under the Gorse series, so a store of series "0" treats it as
// unregistered.
const QString OtherSeriesPlace = QStringLiteral("0000CCCC0009");
const QString Unknown = QStringLiteral("0000FFFF0001");

// Builds a polled record line: a fixed timestamp, the card code and, for RFID lines, a key digit
// placed right after the code.
QString Line(const QString& code, const QString& key = {})
{
    return QStringLiteral("2024-05-17 08:00:00 ") + code + key;
}

// One stored row as the tests compare it.
struct Row {
    // Card code, person, place and event of one gtmain row.
    QString nh, ry, dd, sj;
    bool operator==(const Row&) const = default;
};
// Lets gtest print a Row when a comparison fails.
void PrintTo(const Row& r, std::ostream* out)
{
    *out << '{' << r.nh.toStdString() << ", " << r.ry.toStdString() << ", " << r.dd.toStdString() << ", "
         << r.sj.toStdString() << '}';
}

// Reads rows in id order, which is the order the store inserted them.
std::vector<Row> Rows(const std::shared_ptr<platform::Database>& db)
{
    std::vector<Row> rows;
    platform::Statement st = db->prepare(QStringLiteral("SELECT nh, ry, dd, sj FROM gtmain ORDER BY id"));
    while (st.step())
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
    return rows;
}

int RowCount(const std::shared_ptr<platform::Database>& db)
{
    return db->scalar(QStringLiteral("SELECT count(*) FROM gtmain")).toInt();
}

// Registers persons, checkpoints, events and the reader, with names padded by spaces to show they
// are trimmed and one person with an empty name.
struct Registered {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    Registered()
    {
        const auto add = [&](const char* table, const char* column, const QString& code, const QString& value,
                             const QString& series = QStringLiteral("0")) {
            db->exec(QStringLiteral("INSERT INTO %1 (nh, %2, sblb) VALUES (?, ?, ?)").arg(table, column),
                     {code, value, series});
        };
        add("gtnhry", "ry", PersonA, QStringLiteral("김순찰"));
        add("gtnhry", "ry", PersonB, QStringLiteral(" 이경비 "));
        add("gtnhry", "ry", NamelessPerson, QString());
        add("gtnhry", "ry", PersonAndPlace, QStringLiteral("겸용인원"));
        add("gtnhdd", "dd", Gate, QStringLiteral(" 정문 "));
        add("gtnhdd", "dd", Back, QStringLiteral("후문"));
        add("gtnhdd", "dd", PersonAndPlace, QStringLiteral("겸용장소"));
        add("gtnhdd", "dd", PlaceAndEvent, QStringLiteral("겸용지점"));
        add("gtnhdd", "dd", OtherSeriesPlace, QStringLiteral("다른계열"), QStringLiteral("Gorse시리즈"));
        add("gtsjsz", "sj", Fire, QStringLiteral("화재"));
        add("gtsjsz", "sj", Leak, QStringLiteral(" 누수 "));
        add("gtsjsz", "sj", PlaceAndEvent, QStringLiteral("겸용사건"));
        db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES (?, ' 정문리더 ', '0')"), {Reader});
    }

    StoreOutcome Store(const QStringList& lines, const KeyedEventTable& keyed = {}, LinePath path = LinePath::Polled,
                       const QString& reader = Reader)
    {
        // The series is passed with spaces; rows registered under "0" still match and rows store
        // "0", so the store trims it.
        TourRecordStore store(db, QStringLiteral(" 0 "));
        return store.StoreLines(path, reader, lines, keyed);
    }
};

// Event text of a polled row with no event card after its checkpoint; the stream path writes a
// different text.
const QString NoEvent = QStringLiteral("순찰내역없음");
// Person text of rows stored before any person card.
const QString Patroller = QStringLiteral("순찰자");

} // namespace

TEST(TourRecordStore, RecordLinesResolveInTheLookupOrder)
{
    const Row gate {Gate, Patroller, QStringLiteral("정문"), NoEvent};
    const Row unknown {Unknown, Patroller, QStringLiteral("확인요망 장소"), QStringLiteral("확인요망")};
    // as and with copy a row and replace its person or its event.
    const auto as = [](Row row, const QString& person) {
        row.ry = person;
        return row;
    };
    const auto with = [](Row row, const QString& event) {
        row.sj = event;
        return row;
    };
    const QString kim = QStringLiteral("김순찰");
    struct Case {
        const char* name;
        QStringList codes;
        std::vector<Row> rows;
    };
    // In the first case, the first Gate precedes any person card and gets 순찰자, Back follows
    // PersonA and gets 김순찰, and the last Gate follows PersonB and gets 이경비 trimmed; person cards
    // make no rows. PersonAndPlace before a checkpoint counts as a person, so the person lookup
    // comes first. PlaceAndEvent alone is a checkpoint but after a checkpoint is an event, so
    // there the event lookup precedes the checkpoint lookup.
    const Case cases[] = {
        {"person lasts from its card on", {Gate, PersonA, Back, PersonB, Gate},
         {gate, {Back, kim, QStringLiteral("후문"), NoEvent}, as(gate, QStringLiteral("이경비"))}},
        {"person card last changes nothing", {Gate, PersonA}, {gate}},
        {"a nameless person counts as none", {PersonA, NamelessPerson, Gate}, {gate}},
        {"event cards not after a checkpoint are dropped", {Fire, PersonA, Fire, Unknown, Fire}, {as(unknown, kim)}},
        {"the last of an event run names the event", {Gate, Fire, Leak, Back}, {with(gate, QStringLiteral("누수")),
                                                                                 {Back, Patroller, QStringLiteral("후문"), NoEvent}}},
        {"a person card ends the run", {Gate, PersonA, Fire}, {gate}},
        {"checkpoint twice", {Gate, Gate}, {gate, gate}},
        {"unregistered card after a checkpoint", {Gate, Unknown}, {gate, unknown}},
        {"person before checkpoint", {PersonAndPlace, Gate}, {as(gate, QStringLiteral("겸용인원"))}},
        {"checkpoint-and-event card alone", {PlaceAndEvent}, {{PlaceAndEvent, Patroller, QStringLiteral("겸용지점"), NoEvent}}},
        {"checkpoint-and-event card after a checkpoint", {Gate, PlaceAndEvent}, {with(gate, QStringLiteral("겸용사건"))}},
        {"another series' card is unregistered", {OtherSeriesPlace},
         {{OtherSeriesPlace, Patroller, QStringLiteral("확인요망 장소"), QStringLiteral("확인요망")}}},
        {"person and event cards only", {PersonA, Fire}, {}},
    };
    // An unregistered card starts no event run: the Fire after Unknown is dropped and that row
    // keeps 확인요망.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registered r;
        QStringList lines;
        for (const QString& code : c.codes)
            lines << Line(code);
        const StoreOutcome outcome = r.Store(lines);
        // Lines that resolve to no rows, such as person and event cards only, still give Stored
        // with a count of zero.
        EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Stored);
        EXPECT_EQ(outcome.storedCount, static_cast<int>(c.rows.size()));
        EXPECT_EQ(Rows(r.db), c.rows);
    }
}

TEST(TourRecordStore, RowsCarryTimeReaderAndSeries)
{
    Registered r;
    // Lines with impossible dates are still stored, with a null time.
    const QStringList lines = {QStringLiteral("2024-05-17 08:30:00 ") + Gate,
                               QStringLiteral("2024-02-30 08:30:00 ") + Gate,     // no such day
                               QStringLiteral("2024-1A-05 08:30:00 ") + Gate,     // a month the reader got wrong
                               QStringLiteral("2024-7-32 08:30:00 ") + Gate};     // a Gorse line one character short
    ASSERT_EQ(r.Store(lines).storedCount, 4);
    // bh, sjsz and jhmc stay null for record lines; only display records fill them.
    platform::Statement st = r.db->prepare(QStringLiteral("SELECT xjsj, bhsx, sblb, bh, sjsz, jhmc FROM gtmain ORDER BY id"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("2024-05-17 08:30:00"));
    // The attribute comes from the registered reader, trimmed.
    EXPECT_EQ(st.text(1), QStringLiteral("정문리더"));
    EXPECT_EQ(st.text(2), QStringLiteral("0"));
    EXPECT_TRUE(st.isNull(3));
    EXPECT_TRUE(st.isNull(4));
    EXPECT_TRUE(st.isNull(5));
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(st.step());
        EXPECT_TRUE(st.isNull(0)) << i;
    }

    // The reader number is compared without regard to case; an unregistered
    // one marks every row of its download.
    Registered lower;
    lower.Store({Line(Gate)}, {}, LinePath::Polled, QStringLiteral("1a2b"));
    EXPECT_EQ(lower.db->scalar(QStringLiteral("SELECT bhsx FROM gtmain")).toString(), QStringLiteral("정문리더"));
    Registered unknown;
    // The stream path gives each row the placeholder reader attribute, and the first row, Gate,
    // gets the stream path's no-event text instead of NoEvent.
    unknown.Store({Line(Gate), Line(Unknown)}, {}, LinePath::Stream, QStringLiteral("9999"));
    EXPECT_EQ(unknown.db->scalar(QStringLiteral("SELECT count(*) FROM gtmain WHERE bhsx = '확인요망 리더기'")).toInt(), 2);
    EXPECT_EQ(unknown.db->scalar(QStringLiteral("SELECT sj FROM gtmain ORDER BY id")).toString(),
              QStringLiteral("순찰내역상황발생 없슴"));
}

TEST(TourRecordStore, LinesWithoutAWholeCardCodeAreCountedNotStored)
{
    Registered r;
    // Empty slots of records announced and never received, and a code cut short.
    const StoreOutcome outcome =
        r.Store({QString(), Line(Gate), QStringLiteral("2024-05-17 08:00:00 0000CCCC"), Line(Fire), QString()});
    EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Stored);
    EXPECT_EQ(outcome.storedCount, 1);
    EXPECT_EQ(outcome.notStored, 3);
    // The cut line ends the checkpoint's event run; the event card after it is dropped.
    EXPECT_EQ(Rows(r.db), (std::vector<Row> {{Gate, Patroller, QStringLiteral("정문"), NoEvent}}));

    Registered empty;
    // An empty list gives NothingToStore, unlike lines that resolve to no rows.
    EXPECT_EQ(empty.Store({}).kind, StoreOutcome::Kind::NothingToStore);
}

TEST(TourRecordStore, KeyedEventsNameTheEventByTheLinesKeyDigit)
{
    Registered r;
    KeyedEventTable keyed;
    LoadKeyedEvents(r.db, keyed);
    EXPECT_FALSE(keyed.inForce()); // the delivered stored series is Moss시리즈

    // The series is written with spaces and the table still comes into force, so it is compared
    // trimmed.
    r.db->exec(QStringLiteral("UPDATE gtsys SET sblb = ' Fern시리즈 '"));
    LoadKeyedEvents(r.db, keyed);
    ASSERT_TRUE(keyed.inForce());
    EXPECT_EQ(keyed.KeyedEvents[3], QStringLiteral("도난")); // the fourth preinstalled row

    // Gate with key 3 gets 도난 and the following Fire does not override it; Back has no key and
    // keeps NoEvent; key A is no digit, so that Gate keeps NoEvent; Unknown with key 9 stays 확인요망.
    // That gives four rows.
    const StoreOutcome outcome = r.Store({Line(Gate, QStringLiteral("3")), Line(Fire),  // the event card is dropped
                                          Line(Back),                                  // a contact line: no key
                                          Line(Gate, QStringLiteral("A")), Line(Unknown, QStringLiteral("9"))},
                                         keyed);
    EXPECT_EQ(outcome.storedCount, 4);
    EXPECT_EQ(Rows(r.db), (std::vector<Row> {{Gate, Patroller, QStringLiteral("정문"), QStringLiteral("도난")},
                                             {Back, Patroller, QStringLiteral("후문"), NoEvent},
                                             {Gate, Patroller, QStringLiteral("정문"), NoEvent},
                                             {Unknown, Patroller, QStringLiteral("확인요망 장소"), QStringLiteral("확인요망")}}));

    // A slot without a preinstalled row keeps its text, empty in a new table.
    Registered few;
    few.db->exec(QStringLiteral("UPDATE gtsys SET sblb = 'Fern시리즈'"));
    // Removes the Fern event rows past the fifth, so slot 7 has no preinstalled row.
    few.db->exec(QStringLiteral("DELETE FROM gtsjsz WHERE sblb = 'Fern시리즈' AND nh > '000000000005'"));
    KeyedEventTable fresh;
    LoadKeyedEvents(few.db, fresh);
    few.Store({Line(Gate, QStringLiteral("7"))}, fresh);
    EXPECT_EQ(Rows(few.db), (std::vector<Row> {{Gate, Patroller, QStringLiteral("정문"), QString()}}));

    // Out of force, an RFID line's event comes from the event card after it.
    Registered plain;
    KeyedEventTable off;
    // gtsys keeps its delivered series, so this table is out of force.
    LoadKeyedEvents(plain.db, off);
    plain.Store({Line(Gate, QStringLiteral("3")), Line(Fire)}, off);
    // The key digit is ignored and the code still resolves to Gate, while Fire supplies the event.
    EXPECT_EQ(Rows(plain.db), (std::vector<Row> {{Gate, Patroller, QStringLiteral("정문"), QStringLiteral("화재")}}));
}

namespace {

// Registers under Thorn plan 01, person 0012, checkpoint A1B2C3, events numbered 003, 011 and 017,
// and reader '12 34'; person 0013 is under "0".
struct DisplayRegistered {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    DisplayRegistered()
    {
        const QString thorn = QStringLiteral("Thorn시리즈");
        db->exec(QStringLiteral("INSERT INTO gtjhsz (bh, jhmc) VALUES ('01', ' 야간순찰 ')"));
        db->exec(QStringLiteral("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0012', '박순찰', ?)"), {thorn});
        db->exec(QStringLiteral("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0013', '다른계열', '0')"));
        db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('A1B2C3', '정문', ?)"), {thorn});
        for (const auto& [number, name] : {std::pair {"003", "화재"}, {"011", "누수"}, {"017", "도난"}})
            db->exec(QStringLiteral("INSERT INTO gtsjsz (bh, sj, sblb) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(number), QString::fromUtf8(name), thorn});
        db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('12 34', '본관', ?)"), {thorn});
    }
};

} // namespace

TEST(TourRecordStore, DisplayRecordsBecomeOneRowEach)
{
    struct Case {
        // The fields take 2, 4, 6, 10, 2, 2 and 6 hex characters, 32 in all, the 16 bytes of one
        // record.
        const char* record; // plan person checkpoint date/time event flag value
        QStringList row;    // nh ry dd xjsj sj sjsz jhmc
    };
    // For example, event code 02 is 2, plus one is 3, written 003, which names 화재, and value
    // 012345 splits into four digits and two decimals as 0123.45. A value with a non-decimal
    // digit, such as 00F250 or FFFFFF, gives 0000.00.
    const Case cases[] = {
        {"01 0012 A1B2C3 2405170830 02 00 012345",
         {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "화재", "0123.45", "야간순찰"}},
        // FF: no event and no value, whatever the event code names.
        {"01 0012 A1B2C3 2405170830 02 FF 012345",
         {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "확인요망", "0000.00", "야간순찰"}},
        // The event code is binary: FF + 1 wraps to 000, 0A is 011, 10 is 017.
        {"01 0012 A1B2C3 2405170830 FF 00 001250", {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "확인요망", "0000.00", "야간순찰"}},
        {"01 0012 A1B2C3 2405170830 0A 00 001250", {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "누수", "0012.50", "야간순찰"}},
        {"01 0012 A1B2C3 2405170830 10 00 00F250", {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "도난", "0000.00", "야간순찰"}},
        {"01 0012 A1B2C3 2405170830 10 00 FFFFFF", {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "도난", "0000.00", "야간순찰"}},
        // An unregistered event keeps no value.
        {"01 0012 A1B2C3 2405170830 04 00 001250", {"A1B2C3", "박순찰", "정문", "2024-05-17 08:30:00", "확인요망", "0000.00", "야간순찰"}},
        // Dates: the two-digit year is this century's; a date that is not valid is the zero date.
        {"01 0012 A1B2C3 9912312359 02 00 000100", {"A1B2C3", "박순찰", "정문", "2099-12-31 23:59:00", "화재", "0001.00", "야간순찰"}},
        {"01 0012 A1B2C3 FFFFFFFFFF 02 00 000100", {"A1B2C3", "박순찰", "정문", "1899-12-30 00:00:00", "화재", "0001.00", "야간순찰"}},
        {"01 0012 A1B2C3 2400170830 02 00 000100", {"A1B2C3", "박순찰", "정문", "1899-12-30 00:00:00", "화재", "0001.00", "야간순찰"}},
        {"01 0012 A1B2C3 2405172400 02 00 000100", {"A1B2C3", "박순찰", "정문", "1899-12-30 00:00:00", "화재", "0001.00", "야간순찰"}},
        // Nothing registered: a row of placeholders (the person of another series does not count).
        {"00 0013 FFFFFF 2405170830 FF FF FFFFFF",
         {"FFFFFF", "인원없슴", "설정 지점이 없슴", "2024-05-17 08:30:00", "확인요망", "0000.00", "계획 없슴"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        DisplayRegistered r;
        TourRecordStore store(r.db, QStringLiteral("Thorn시리즈"));
        // Spaces are removed to form the 32-character record, and the reader's outer spaces are
        // dropped before it is stored in bh.
        const StoreOutcome outcome = store.StoreFrameRecords(QStringLiteral(" 12 34 "),
                                                             {QString::fromLatin1(c.record).remove(QLatin1Char(' '))});
        EXPECT_EQ(outcome.storedCount, 1);
        platform::Statement st =
            r.db->prepare(QStringLiteral("SELECT nh, ry, dd, xjsj, sj, sjsz, jhmc, bh, bhsx, sblb FROM gtmain"));
        ASSERT_TRUE(st.step());
        QStringList row;
        // Only the first seven columns vary by case; reader, attribute and series are checked
        // below.
        for (int i = 0; i < 7; ++i)
            row << st.text(i);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(st.text(7), QStringLiteral("12 34"));
        EXPECT_EQ(st.text(8), QStringLiteral("본관"));
        EXPECT_EQ(st.text(9), QStringLiteral("Thorn시리즈"));
    }

    // An unregistered reader leaves the attribute empty; a text that is not
    // a whole record is not stored.
    DisplayRegistered r;
    TourRecordStore store(r.db, QStringLiteral("Thorn시리즈"));
    // The first text has 31 characters, the second has 32 but ends in non-hex XY, and the third is
    // a whole record, so only the third is stored. An unregistered reader on this path leaves bhsx
    // empty rather than writing a placeholder.
    const StoreOutcome outcome = store.StoreFrameRecords(
        QStringLiteral("99"), {QStringLiteral("010012A1B2C32405170830020001234"), QStringLiteral("010012A1B2C3240517083002000123XY"),
                               QStringLiteral("010012A1B2C3240517083002000123")  + QStringLiteral("45")});
    EXPECT_EQ(outcome.storedCount, 1);
    EXPECT_EQ(outcome.notStored, 2);
    EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT bhsx FROM gtmain")).toString(), QString());
}

TEST(TourRecordStore, ADownloadTheDatabaseRefusesStoresNothing)
{
    const QStringList lines = {Line(Gate), Line(Back), Line(Unknown)};
    // Thirty characters; appending two digits makes a whole record.
    const QString record = QStringLiteral("010012A1B2C3240517083002000123");
    // Refused at the second insert, or at the commit (a deferred constraint).
    const char* refusals[] = {
        "CREATE TRIGGER refuse BEFORE INSERT ON gtmain WHEN (SELECT count(*) FROM gtmain) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TABLE parent (id INTEGER PRIMARY KEY); "
        "CREATE TABLE pending (p INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED); "
        "CREATE TRIGGER refuse AFTER INSERT ON gtmain BEGIN INSERT INTO pending VALUES (999); END; "
        "PRAGMA foreign_keys = ON",
    };
    for (const char* refusal : refusals) {
        SCOPED_TRACE(refusal);
        Registered r;
        r.db->exec(QStringLiteral("INSERT INTO gtmain (nh, sblb) VALUES ('stored before', '0')"));
        r.db->execScript(QString::fromLatin1(refusal));
        const StoreOutcome outcome = r.Store(lines);
        EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Failed);
        EXPECT_EQ(outcome.storedCount, 0);
        // Only the earlier row remains, so inserts made before the refusal were rolled back.
        EXPECT_EQ(RowCount(r.db), 1);

        TourRecordStore frames(r.db, QStringLiteral("Thorn시리즈"));
        // Display records follow the same one-transaction rule.
        const StoreOutcome framed = frames.StoreFrameRecords(Reader, {record + QStringLiteral("45"), record + QStringLiteral("46")});
        EXPECT_EQ(framed.kind, StoreOutcome::Kind::Failed);
        EXPECT_EQ(RowCount(r.db), 1);
        // The connection is usable afterwards: no transaction is left open.
        r.db->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        r.db->exec(QStringLiteral("DROP TRIGGER refuse"));
        // All three lines are stored once the refusal is gone.
        EXPECT_EQ(r.Store(lines).storedCount, 3);
    }

    // A run stopped by the window stores nothing either.
    Registered r;
    TourRecordStore store(r.db, QStringLiteral("0"));
    int calls = 0;
    const StoreOutcome stopped =
        store.StoreLines(LinePath::Polled, Reader, lines, {}, [&] { return ++calls < 3; });
    EXPECT_EQ(stopped.kind, StoreOutcome::Kind::Stopped);
    // Nothing stays stored, even for lines handled before the stop.
    EXPECT_EQ(RowCount(r.db), 0);
}
