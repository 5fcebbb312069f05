/*
 * Checks how downloaded reader lines become registered cards, for each window and download path,
 * through RegisterDownloadedCards, RegisterFrameCards and the line-parsing helpers. Each test
 * builds a Registry, which is a fresh database seeded with one personnel, one checkpoint and one
 * event card under series "0". It then passes a RegistrationStore and a LogLines to the
 * registration call and compares the log lines and table rows afterwards. The failure tests also
 * open a second connection to the same database, which blocks the run at its begin, write or
 * commit step.
 */
#include "registration/CardRegistration.h"
#include "registration/RegistrationRules.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace registration;

namespace {

const QString P = QStringLiteral("0000AAAA0001"); // a personnel card
const QString C = QStringLiteral("0000BBBB0002"); // a checkpoint card
const QString E = QStringLiteral("0000CCCC0003"); // an event card
const QString N1 = QStringLiteral("0000DDDD0004");
const QString N2 = QStringLiteral("0000EEEE0005");

// Prefixes a fixed date and time and a space, as a downloaded record line carries them; suffix
// appends extra digits after the code.
QString Line(const QString& code, const QString& suffix = {})
{
    return QStringLiteral("2024-05-17 09:08:00 ") + code + suffix;
}

// The texts each window and path must write, as the users know them.
struct Expected {
    CardWindow window;
    DownloadPath path;
    const char* readerLine;
    const char* personFound;
    const char* personLabel;
    const char* checkpointFound;
    const char* checkpointLabel;
    const char* eventFound;
    const char* eventLabel;
    bool eventShowsCode; // the event window shows the stored code, not the name
    const char* newCard;
    const char* defaultName; // for n = 1
    const char* defaultName2;
    const char* noData;
};

// One row per window and path pair, six in all, because the same event can be worded differently
// depending on the window and path.
const Expected Cases[] = {
    {CardWindow::Checkpoint, DownloadPath::Polled, "리더기번호 발견", "인원카드 발견", "카드번호",
     "이미 존해한 지점번호카드 발견", "엥뵀：", "이상상황발생 발견", "카드번호", false, "새로운 지점 발견",
     "제1번째 카드", "제2번째 카드", "데이터 없슴"},
    {CardWindow::Checkpoint, DownloadPath::Stream, "리더기번호 발견", "인원카드 발견", "카드번호",
     "이미 존재한 카드 발견", "엥뵀：", "이상발생 카드 번호", "카드번호", false, "새로운 지점카드 발견",
     "제1번째 카드", "제2번째 카드", "데이터없슴"},
    {CardWindow::Personnel, DownloadPath::Polled, "리더기번호발견", "인원카드 발견", "인원카드번호",
     "센서번호 발견", "번호", "이미 존재하는 이상발생 카드발견", "엥뵀：", false, "새로운 인원카드 발견",
     "제1번째 인원카드", "제2번째 인원카드", "데이터없슴"},
    {CardWindow::Personnel, DownloadPath::Stream, "리더기번호 발견", "이미 존재하는 인원카드 발견", "카드번호",
     "센서번호 발견", "번호", "이미 존재하는 이상발생번호 발견", "번호", false, "새로운 인원카드 발견",
     "제1번째 인원카드", "제2번째 인원카드", "데이터없슴"},
    {CardWindow::Event, DownloadPath::Polled, "리더기번호 발견", "이미 존재하는 인원카드", "카드번호",
     "지점 센서 발견", "순번", "이상상황 카드 발견", "엥뵀：", true, "새로운 이상카드 발견", "제1번째 카드",
     "제2번째 카드", "데이터없슴"},
    {CardWindow::Event, DownloadPath::Stream, "리더기번호 발견", "인원카드발견됨", "카드번호", "지점 센서 발견",
     "번호", "이미 존재하는 이상상황카드", "순번", true, "새로운 이상상황카드 발견", "제1번째 이상상황카드",
     "제2번째 이상상황카드", "데이터없슴"},
};

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

struct Registry {
    TestEnvironment env;
    // Relies on env being declared first, since members are initialised in declaration order.
    std::shared_ptr<platform::Database> db = env.open();
    Registry()
    {
        // The name is stored with surrounding blanks; the expected log shows it trimmed.
        db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES (?, ' 김철수 ', '0')", {P});
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES (?, '정문', '0')", {C});
        db->exec("INSERT INTO gtsjsz (nh, sj, sblb) VALUES (?, '화재', '0')", {E});
    }
    // Counts rows holding code in table, across every series.
    int count(const QString& table, const QString& code)
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE nh = ?").arg(table), {code}).toInt();
    }
};

} // namespace

TEST(CardRegistration, EveryWindowAndPathWritesItsOwnTextsInItsLookupOrder)
{
    for (const Expected& x : Cases) {
        SCOPED_TRACE(testing::Message() << "window " << int(x.window) << " path " << int(x.path));
        // A fresh database per case, so cards inserted by one case do not make the next case's
        // cards known.
        Registry r;
        // The series is given with blanks; the new rows are expected to store "0", so it is
        // trimmed before use.
        RegistrationStore store(r.db, QStringLiteral(" 0 "));
        LogLines log;
        // Expected to be gone afterwards: a run clears the log before writing.
        log.lines << "left over";
        // N2 carries an extra digit after its code, N1 comes twice, and the last line is too short
        // to hold a code. Of the seven lines, only N1 and N2 are new, so newCards is 2.
        const QStringList lines = {Line(P), Line(C), Line(E), Line(N1), Line(N2, "7"), Line(N1), " 2024-05-17 09:"};
        const auto result = RegisterDownloadedCards(store, x.window, x.path, "00A1", lines, log, {});
        EXPECT_EQ(result.outcome, CardRunOutcome::Registered);
        EXPECT_EQ(result.newCards, 2);

        const QString own = TableName(OwnTable(x.window));
        // The second read of N1 finds the card just inserted, in the window's own table.
        QStringList ownFound;
        // The event window logs the code itself where the other windows log the default name.
        switch (x.window) {
        case CardWindow::Checkpoint: ownFound = {U(x.checkpointFound), U(x.defaultName), U(x.checkpointLabel) + N1}; break;
        case CardWindow::Personnel: ownFound = {U(x.personFound), U(x.defaultName), U(x.personLabel) + N1}; break;
        case CardWindow::Event: ownFound = {U(x.eventFound), N1, U(x.eventLabel) + N1}; break;
        }
        // Every block of the log, the reader line included, ends with these two blank-looking
        // lines.
        const QStringList gap = {"  ", "  "};
        // Lookup order is personnel, checkpoint, event, then new. The cut line is logged trimmed
        // of its leading blank.
        const QStringList expected =
            QStringList{U(x.readerLine) + "00A1"} + gap
            + QStringList{U(x.personFound), QStringLiteral("김철수"), U(x.personLabel) + P} + gap
            + QStringList{U(x.checkpointFound), QStringLiteral("정문"), U(x.checkpointLabel) + C} + gap
            + QStringList{U(x.eventFound), x.eventShowsCode ? E : QStringLiteral("화재"), U(x.eventLabel) + E} + gap
            + QStringList{U(x.newCard), N1} + gap + QStringList{U(x.newCard), N2} + gap + ownFound + gap
            + QStringList{QStringLiteral("잘못된 카드번호"), QStringLiteral("2024-05-17 09:")} + gap;
        EXPECT_EQ(log.lines, expected);

        // Both new cards land in the window's own table only.
        EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE nh IN (?, ?)").arg(own), {N1, N2}).toInt(), 2);
        const QString nameColumn = x.window == CardWindow::Checkpoint ? "dd" : x.window == CardWindow::Personnel ? "ry" : "sj";
        // The second new card of a run takes the second default name.
        EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE nh = ?").arg(nameColumn, own), {N2}).toString(),
                  U(x.defaultName2));
        EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT sblb FROM %1 WHERE nh = ?").arg(own), {N1}).toString(), "0");
        // Known cards are never inserted again, into any table.
        for (const QString& table : {"gtnhry", "gtnhdd", "gtsjsz"})
            EXPECT_EQ(r.count(table, P) + r.count(table, C) + r.count(table, E), 1) << table.toStdString();
        // Each window and path also has its own no-data text.
        EXPECT_EQ(CardTextsFor(x.window, x.path).noData, U(x.noData));
    }
}

TEST(CardRegistration, NewRowsWriteTheirOtherTextsEmpty)
{
    Registry r;
    RegistrationStore store(r.db, "0");
    LogLines log;
    RegisterDownloadedCards(store, CardWindow::Checkpoint, DownloadPath::Polled, "00A1", {Line(N1)}, log, {});
    RegisterDownloadedCards(store, CardWindow::Personnel, DownloadPath::Polled, "00A1", {Line(N2)}, log, {});
    // In SQLite, || with a NULL operand yields NULL, so "|0" proves azwz was written as an empty
    // string, not left NULL.
    EXPECT_EQ(r.db->scalar("SELECT azwz || '|' || dwz FROM gtnhdd WHERE nh = ?", {N1}).toString(), "|0");
    EXPECT_EQ(r.db->scalar("SELECT lxdh || '|' || txdz FROM gtnhry WHERE nh = ?", {N2}).toString(), "|");
}

TEST(CardRegistration, CardsAreKnownPerSeriesAndWithoutRegardToLetterCase)
{
    Registry r;
    // Lower-case letters, while the reader delivers upper case.
    r.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000abcd0009', '뒷문', '0')");
    LogLines log;
    RegistrationStore polled(r.db, "0");
    RegisterDownloadedCards(polled, CardWindow::Checkpoint, DownloadPath::Polled, "00A1",
                            {Line("0000ABCD0009")}, log, {});
    // Index 3 follows the reader line and its two gap lines, so the card counts as known despite
    // the case difference.
    EXPECT_EQ(log.lines.at(3), QStringLiteral("이미 존해한 지점번호카드 발견"));
    EXPECT_EQ(r.db->scalar("SELECT count(*) FROM gtnhdd WHERE nh = '0000ABCD0009'").toInt(), 0);

    // Known under "0", new under the stream series.
    RegistrationStore stream(r.db, QStringLiteral("Gorse시리즈"));
    // C is seeded under series "0" only, so under this series it counts as new and is inserted.
    const auto result = RegisterDownloadedCards(stream, CardWindow::Checkpoint, DownloadPath::Stream, "00A1",
                                                {Line(C)}, log, {});
    EXPECT_EQ(result.newCards, 1);
    EXPECT_EQ(r.db->scalar("SELECT count(*) FROM gtnhdd WHERE nh = ? AND sblb = 'Gorse시리즈'", {C}).toInt(), 1);
}

TEST(CardRegistration, CardCodeOfALine)
{
    struct Case {
        QString line;
        CardWindow window;
        QString code;
        bool full;
    };
    // Each case gives a line, a window, the code CardCodeOfLine should return and whether
    // IsFullCardCode should accept that code.
    const Case cases[] = {
        {Line(N1), CardWindow::Checkpoint, N1, true},
        {"  " + Line(N1, "3") + " ", CardWindow::Personnel, N1, true}, // RFID key digit left out
        {Line(N1, "3"), CardWindow::Event, N1, true},
        {Line(N1, "34"), CardWindow::Checkpoint, N1, true},
        {Line(N1, "34"), CardWindow::Event, N1 + "34", false}, // the event window cuts only 13
        {Line("0000DDDD"), CardWindow::Checkpoint, "0000DDDD", false}, // a record cut short
        {Line("0000DDDD00X4"), CardWindow::Checkpoint, "0000DDDD00X4", false},
        {"2024-05-17 09:08:00", CardWindow::Event, "", false},
        // A stream record whose date the reader got wrong keeps the date as built.
        {"2024-1-32 08:30:00 0000AABBCCDD", CardWindow::Checkpoint, "0000AABBCCDD", true},
        {"2024-100-05 08:30:00 0000AABBCCDD", CardWindow::Event, "0000AABBCCDD", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardCodeOfLine(c.line, c.window), c.code) << c.line.toStdString();
        // The code is checked on its own as well, so a cut or non-hex code is extracted but
        // reported as not full.
        EXPECT_EQ(IsFullCardCode(CardCodeOfLine(c.line, c.window)), c.full) << c.line.toStdString();
    }
}

TEST(CardRegistration, StoppedRunRegistersNothing)
{
    Registry r;
    RegistrationStore store(r.db, "0");
    LogLines log;
    int records = 0;
    // The callback returns true on its first two calls and false on the third, so the run stops
    // partway through the three records.
    const auto result = RegisterDownloadedCards(store, CardWindow::Checkpoint, DownloadPath::Polled, "00A1",
                                                {Line(N1), Line(N2), Line(C)}, log, [&] { return ++records < 3; });
    EXPECT_EQ(result.outcome, CardRunOutcome::Stopped);
    // Nothing from before the stop is kept: the run registers all or none.
    EXPECT_EQ(r.count("gtnhdd", N1) + r.count("gtnhdd", N2), 0);

    // The same download again registers both.
    RegisterDownloadedCards(store, CardWindow::Checkpoint, DownloadPath::Polled, "00A1", {Line(N1), Line(N2), Line(C)},
                            log, {});
    EXPECT_EQ(r.count("gtnhdd", N1) + r.count("gtnhdd", N2), 2);
}

TEST(CardRegistration, DownloadWithoutRecords)
{
    Registry r;
    RegistrationStore store(r.db, "0");
    LogLines log;
    log.lines << "earlier run";
    // The reader answered and held nothing, or the download gave up (its records are dropped).
    EXPECT_EQ(RegisterDownloadedCards(store, CardWindow::Event, DownloadPath::Polled, "00A1",
                                      PolledRecordLines({Line(N1), Line(N2)}, 0), log, {}).outcome,
              CardRunOutcome::NoData);
    // The earlier line is cleared even when there is nothing to register.
    EXPECT_TRUE(log.lines.isEmpty());
    // Unreachable: no number either.
    EXPECT_EQ(RegisterDownloadedCards(store, CardWindow::Event, DownloadPath::Polled, " ", {}, log, {}).outcome,
              CardRunOutcome::NoAnswer);
    // Neither the no-data run nor the no-answer run inserted anything.
    EXPECT_EQ(r.count("gtsjsz", N1), 0);
    // Only slots 4 to the last index are records of the download.
    EXPECT_EQ(PolledRecordLines({Line(N1), Line(N2), Line(C)}, 5), (QStringList{Line(N1), Line(N2)}));
}

TEST(CardRegistration, LookupThatCannotRunCountsAsFound)
{
    Registry r;
    // The event lookup now fails on every card.
    r.db->exec("DROP TABLE gtsjsz");
    RegistrationStore store(r.db, "0");
    LogLines log;
    const auto result =
        RegisterDownloadedCards(store, CardWindow::Checkpoint, DownloadPath::Polled, "00A1", {Line(N1)}, log, {});
    EXPECT_EQ(result.newCards, 0);
    // A failed lookup logs the event-found block with an empty name, so N1 is treated as known and
    // not inserted.
    EXPECT_EQ(log.lines.mid(3, 3), (QStringList{"이상상황발생 발견", "", "카드번호" + N1}));
    EXPECT_EQ(r.count("gtnhdd", N1), 0);
}

TEST(CardRegistration, RunTheDatabaseRefusesRegistersNothingAndSaysWhy)
{
    // 3,000 new cards, and the database in the way at each step of the run.
    QStringList lines;
    // Codes are "0000" plus eight upper-case hex digits; i = 255 gives "0000000000FF".
    for (int i = 0; i < 3000; ++i)
        lines << Line(QStringLiteral("0000%1").arg(i, 8, 16, QLatin1Char('0')).toUpper());
    struct Case {
        const char* what;
        RunFailure failure;
        std::function<void(Registry&, std::shared_ptr<platform::Database>& other,
                           std::optional<platform::Statement>& reading)> block;
    };
    // Each case blocks one step of the run and names the RunFailure expected from it.
    const Case cases[] = {
        {"another connection holds the write lock", RunFailure::NotBegun,
         [](Registry&, auto& other, auto&) { other->exec("BEGIN IMMEDIATE"); }},
        {"the disk is full", RunFailure::WriteRefused,
         [](Registry& r, auto&, auto&) {
             const int pages = r.db->scalar("PRAGMA page_count").toInt();
             // Caps the file at its current size, so the first insert that needs a new page fails.
             r.db->scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
         }},
        {"a reader holds the database at the commit", RunFailure::NotCommitted,
         [](Registry&, auto& other, auto& reading) {
             // A statement stepped and left unfinished keeps its read lock, which stops the
             // registering connection from committing.
             reading.emplace(other->prepare("SELECT nh FROM gtnhry"));
             ASSERT_TRUE(reading->step());
         }},
    };
    // The display reader's run: 3,000 new 6-digit checkpoint codes.
    QList<readerlink::FrameRecordDownload::Position> positions;
    // Six hex digits each, e.g. position 3000 gives "000BB8".
    for (int i = 1; i <= 3000; ++i)
        positions.append({i, QStringLiteral("%1").arg(i, 6, 16, QLatin1Char('0')).toUpper()});
    for (const Case& c : cases) {
        // Each blocking case runs once through the line path and once through the frame path.
        for (const bool frames : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (frames ? ", display reader" : ""));
            Registry r;
            auto other = r.env.open();
            std::optional<platform::Statement> reading;
            c.block(r, other, reading);
            RegistrationStore store(r.db, "0");
            LogLines log;
            log.lines << "the download's own line";
            const auto result = frames
                ? RegisterFrameCards(store, positions, log, {})
                : RegisterDownloadedCards(store, CardWindow::Checkpoint, DownloadPath::Polled, "00A1", lines, log, {});
            EXPECT_EQ(result.outcome, CardRunOutcome::Failed);
            EXPECT_EQ(result.failure, c.failure);
            EXPECT_EQ(result.newCards, 0);
            // On failure the log holds only the failure text; the line written before the run is
            // gone.
            EXPECT_EQ(log.lines, QStringList {RunFailureText(c.failure)});
            // Releases the second connection's locks before the final count.
            reading.reset();
            other.reset();
            // Only the seeded checkpoint row remains: none of the 3,000 cards was kept.
            EXPECT_EQ(r.db->scalar("SELECT count(*) FROM gtnhdd").toInt(), 1);
        }
    }
}
