/*
 * Drives reader-number registration directly against a store bound to one series, checking the
 * outcome, the exact log lines and the rows left in gtbhsz. Record lines are echoed into the log
 * before the number is looked up. A known number is reported rather than inserted, and the same
 * number can still be new under another series. A blank number gives NoNumber and empties the log.
 * A stop callback returning false, or a write lock held on another connection, leaves gtbhsz
 * empty.
 */
#include "registration/ReaderRegistration.h"
#include "registration/RegistrationRules.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace registration;


TEST(ReaderRegistration, PolledNewReaderListsItsRecordsAndIsInserted)
{
    TestEnvironment env;
    auto db = env.open();
    // The second argument is the series that inserted rows carry in sblb, as the query further
    // down reads back.
    RegistrationStore store(db, "0");
    LogLines log;
    // The last argument is the stop callback, and an empty one lets the run go through. Each
    // record line yields four log lines: date and time joined by '/', the card code after a fixed
    // prefix with two spaces, then two single-space lines. The 13-character second code passes
    // through unchanged.
    const auto outcome = RegisterReaderFromLines(
        store, ReaderPath::Polled, "00A1", {"2024-05-17 09:08:00 0000DDDD0004", "2024-05-17 09:10:00 0000DDDD00053"}, log, {});
    EXPECT_EQ(outcome, ReaderRunOutcome::Registered);
    EXPECT_EQ(log.lines, (QStringList{"2024-05-17/09:08:00", "센서번호  0000DDDD0004", " ", " ",
                                      "2024-05-17/09:10:00", "센서번호  0000DDDD00053", " ", " ",
                                      "리더기 번호00A1", "", "", "리더기번호 발견00A1", "명칭을 수정하세요"}));
    // A new Polled reader gets the default attribute and type texts and the store's series, '0'.
    EXPECT_EQ(db->scalar("SELECT bhsx || '|' || bhlb || '|' || sblb FROM gtbhsz WHERE bh = '00A1'").toString(),
              QStringLiteral("리더기 속성|유형|0"));

    // The same reader again, its number read in other letter case: known, not inserted twice.
    EXPECT_EQ(RegisterReaderFromLines(store, ReaderPath::Polled, "00a1", {}, log, {}), ReaderRunOutcome::Known);
    // The log holds only this run's lines, so each run replaces what the previous one left. With
    // no record lines given, the known-number text follows the number line directly.
    EXPECT_EQ(log.lines, (QStringList{"리더기 번호00a1", "", "", "리더기번호00a1이미 존재함!"}));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 1);

    // Known under "0", new under the stream series.
    RegistrationStore stream(db, QStringLiteral("Gorse시리즈"));
    // An empty record line still gives its four lines, with a bare '/' and an empty code. The
    // Stream path also writes the attribute text without the space the Polled path uses.
    EXPECT_EQ(RegisterReaderFromLines(stream, ReaderPath::Stream, "00A1", {""}, log, {}), ReaderRunOutcome::Registered);
    EXPECT_EQ(log.lines, (QStringList{"/", "센서번호 ", " ", " ", "리더기 번호00A1", "", "", "리더기번호 발견00A1",
                                      "명칭을 수정하세요"}));
    EXPECT_EQ(db->scalar("SELECT bhsx FROM gtbhsz WHERE sblb = 'Gorse시리즈'").toString(), QStringLiteral("리더기속성"));
}

TEST(ReaderRegistration, NoNumberListsNothingAndStoppedRunRegistersNothing)
{
    TestEnvironment env;
    auto db = env.open();
    RegistrationStore store(db, "0");
    LogLines log;
    // A line left over from before shows that a NoNumber outcome clears the log rather than
    // keeping old text.
    log.lines << "earlier";
    // A number made only of blanks counts as none, so even the record lines are not listed.
    EXPECT_EQ(RegisterReaderFromLines(store, ReaderPath::Polled, "  ", {"2024-05-17 09:08:00 0000DDDD0004"}, log, {}),
              ReaderRunOutcome::NoNumber);
    EXPECT_TRUE(log.lines.isEmpty());

    // A stop callback answering false ends the run as Stopped before any insert.
    EXPECT_EQ(RegisterReaderFromLines(store, ReaderPath::Polled, "00A1", {"2024-05-17 09:08:00 0000DDDD0004"}, log,
                                      [] { return false; }),
              ReaderRunOutcome::Stopped);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 0);
}

TEST(ReaderRegistration, DisplayReaderNumberKeepsAttributeAndTypeUnwritten)
{
    TestEnvironment env;
    auto db = env.open();
    // A pre-existing row with an upper-case number under Thorn, with bhsx and bhlb left unset.
    db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES ('GATE-01', 'Thorn시리즈')");
    RegistrationStore store(db, QStringLiteral("Thorn시리즈"));
    LogLines log;
    // RegisterReaderNumber takes no record lines. The lookup ignores letter case, so 'gate-01'
    // finds 'GATE-01' and the Display path logs its own known-number wording.
    EXPECT_EQ(RegisterReaderNumber(store, ReaderPath::Display, "gate-01", log), ReaderRunOutcome::Known);
    // On the Display path an empty number is registered rather than refused.
    EXPECT_EQ(RegisterReaderNumber(store, ReaderPath::Display, "", log), ReaderRunOutcome::Registered);
    EXPECT_EQ(log.lines, (QStringList{"", "", "본 리더기번호gate-01이미 존재함", "", "", "리더기 번호 발견",
                                      "속성,명칭을 수정하세요"}));
    // The Display path inserts only the number and the series, leaving bhsx and bhlb NULL.
    EXPECT_TRUE(db->scalar("SELECT bhsx IS NULL AND bhlb IS NULL FROM gtbhsz WHERE bh = ''").toBool());
}

TEST(ReaderRegistration, RefusedInsertIsToldAndNotListedAsNew)
{
    TestEnvironment env;
    auto db = env.open();
    // A second connection to the same database file, used only to hold the write lock.
    auto other = env.open();
    other->exec("BEGIN IMMEDIATE"); // another program holds the write lock
    RegistrationStore store(db, "0");
    LogLines log;
    // The refused insert makes the outcome Failed. The log holds the number line and then the
    // failure text, not the found-new lines.
    EXPECT_EQ(RegisterReaderFromLines(store, ReaderPath::Polled, "00A1", {}, log, {}), ReaderRunOutcome::Failed);
    EXPECT_EQ(log.lines, (QStringList{"리더기 번호00A1", RunFailureText(RunFailure::WriteRefused)}));
    // Releasing the lock lets the count query run, and the row is still absent.
    other.reset();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 0);
}
