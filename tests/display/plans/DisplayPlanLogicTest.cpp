#include "DisplayPlanFixture.h"

#include "display/plans/DisplayPlanEntry.h"
#include "display/plans/DisplayPlanHandOver.h"
#include "display/plans/DisplayPlanStore.h"
#include "display/plans/DisplayPlanTimetable.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace displayplans;

// The mode texts are read back as written; anything else is refused, so no
// unchecked key reaches a dialog's SQL.
TEST(DisplayPlanHandOver, ReadsTheModeTextsAndRefusesOthers)
{
    const auto plan = [](const QString& text) {
        const auto mode = ReadPlanDialogText(text);
        return !mode ? QStringLiteral("refused") : mode->add ? QStringLiteral("add") : "modify " + mode->planNumber;
    };
    EXPECT_EQ(plan(PlanDialogText({true, {}})), "add");
    EXPECT_EQ(plan(PlanDialogText({false, "07"})), "modify 07");
    EXPECT_EQ(plan(" modi 42 "), "modify 42");
    for (const char* bad : {"", "addx", "modi", "modi7", "modi 100", "modi00", "modi0a", "modi'1", "x"})
        EXPECT_EQ(plan(QString::fromUtf8(bad)), "refused") << bad;

    const auto line = [](const QString& text) {
        const auto mode = ReadPlanLineDialogText(text);
        return !mode ? QStringLiteral("refused")
                     : mode->add ? "add " + mode->planNumber : "modify " + QString::number(mode->lineId);
    };
    EXPECT_EQ(line(PlanLineDialogText({true, "03", 0})), "add 03");
    EXPECT_EQ(line(PlanLineDialogText({false, {}, 125})), "modify 125");
    for (const char* bad : {"add", "add3", "add 1|2", "modi", "modi0", "modi-4", "modi12x", "modi1 or 1=1", "de"})
        EXPECT_EQ(line(QString::fromUtf8(bad)), "refused") << bad;

    const auto details = [](const QString& text) {
        const auto request = ReadPlanDetailsText(text);
        return !request ? QStringLiteral("refused") : request->planNumber + "/" + request->route;
    };
    EXPECT_EQ(details(PlanDetailsText({"05", " 북문|순찰 "})), "05/북문|순찰") << "the route is all after the first bar";
    EXPECT_EQ(details("05|"), "05/");
    for (const char* bad : {"05", "5|A", "|A", "ab|A"})
        EXPECT_EQ(details(QString::fromUtf8(bad)), "refused") << bad;
}

// Names are measured in code-page bytes before the apostrophes go; the
// minutes and the name must not be empty.
TEST(DisplayPlanEntry, NameLengthInCodePageBytes)
{
    struct Case {
        const char* name;
        const char* minutes;
        PlanEntryFault fault;
        const char* stored;
    };
    const Case cases[] = {
        {"가나다라", "10", PlanEntryFault::None, "가나다라"},             // 8 bytes
        {"가나다라마", "10", PlanEntryFault::NameTooLong, ""},            // 10 bytes
        {"計劃管理", "5", PlanEntryFault::None, "計劃管理"},              // hanja: 2 bytes each
        {"abcdefgh", "0", PlanEntryFault::None, "abcdefgh"},
        {"abcdefghi", "00", PlanEntryFault::NameTooLong, ""},
        {"가나다ab", "99", PlanEntryFault::None, "가나다ab"},
        {"  가나다라  ", " 7 ", PlanEntryFault::None, "가나다라"},        // blanks around do not count
        {"abcdefgh'", "10", PlanEntryFault::NameTooLong, ""},            // measured with the apostrophe
        {"abc'defg", "10", PlanEntryFault::None, "abcdefg"},
        {"\xF0\x9F\x98\x80" "abcdefg", "10", PlanEntryFault::None, "\xF0\x9F\x98\x80" "abcdefg"}, // lacking in the code page: 1 byte
        {"   ", "10", PlanEntryFault::Empty, ""},
        {"가나", "", PlanEntryFault::Empty, ""},
        {"''", "10", PlanEntryFault::Empty, ""},                          // nothing left to store
    };
    const platform::CodePage codePage(QStringLiteral("CP949"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanEntry entry = CheckPlanEntry(QString::fromUtf8(c.name), QString::fromUtf8(c.minutes), codePage);
        EXPECT_EQ(entry.fault, c.fault);
        if (c.fault == PlanEntryFault::None)
            EXPECT_EQ(entry.name, QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(PlanEntryMessage(PlanEntryFault::NameTooLong), QStringLiteral("慤숭츰냔꼇콘낚법4몸볶俚샀8몸俚륜！"));
    EXPECT_EQ(PlanEntryMessage(PlanEntryFault::Empty), QStringLiteral("慤숭츰냔뵨瓊刻珂쇌꼇콘槨왕！"));
}

// A new plan takes the lowest number no plan carries, also after deletes;
// with all 99 taken there is none, and a taken number is never added twice.
TEST(DisplayPlanStore, PlanNumbersAfterDeletes)
{
    DisplayPlanFixture f;
    EXPECT_EQ(FreePlanNumber(f.db), "01");
    for (const char* number : {"01", "02", "03"})
        ASSERT_TRUE(AddPlan(f.db, {number, "P", "10"}));
    EXPECT_EQ(FreePlanNumber(f.db), "04");
    DeletePlan(f.db, "02");
    EXPECT_EQ(FreePlanNumber(f.db), "02") << "a count of plans plus one would give 03 again";
    EXPECT_FALSE(AddPlan(f.db, {"03", "again", "10"}));
    EXPECT_EQ(f.Column("SELECT jhmc FROM gtjhsz WHERE bh = '03'"), QStringList{"P"});

    for (int n = 1; n <= 99; ++n)
        AddPlan(f.db, {QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), "P", "1"});
    EXPECT_EQ(FreePlanNumber(f.db), "");
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtjhsz").toInt(), 99);
}

// Deleting a plan takes its lines with it and leaves the other plans and
// their numbers; a refused step deletes nothing at all.
TEST(DisplayPlanStore, DeletingAPlanTakesItsLinesOrNothing)
{
    DisplayPlanFixture f;
    for (const char* number : {"01", "02", "03"}) {
        f.Plan(number, QStringLiteral("P%1").arg(number));
        f.Line(number, "A", "08:00:00");
        f.Line(number, "B", "09:00:00");
    }
    DeletePlan(f.db, "02");
    EXPECT_EQ(f.Column("SELECT bh FROM gtjhsz ORDER BY rowid"), (QStringList{"01", "03"}));
    EXPECT_EQ(f.Column("SELECT bh FROM gtjhxl ORDER BY id"), (QStringList{"01", "01", "03", "03"}));

    f.db->exec("CREATE TRIGGER refuse BEFORE DELETE ON gtjhxl BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(DeletePlan(f.db, "03"), platform::DbError);
    EXPECT_EQ(f.Column("SELECT bh FROM gtjhsz ORDER BY rowid"), (QStringList{"01", "03"})) << "the plan stays";
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtjhxl WHERE bh = '03'").toInt(), 2);
}

// Each line starts from its own start time; a stop is due at the time before
// plus the minutes of the stop before it, on past midnight. Stops come in sx
// order from the current series only; minutes that are not a number add nothing.
TEST(DisplayPlanTimetable, DueTimesOfEveryStopOfEveryLine)
{
    DisplayPlanFixture f;
    f.Plan("01", "Night");
    f.Line("01", "North", "23:50:00");
    f.Line("01", "South", "06:00:00");
    f.Line("01", "North", "12:00:00");
    f.Line("02", "North", "01:00:00"); // another plan
    f.Stop("North", "N3", 8, 3);       // stored out of order
    f.Stop("North", "N1", 8, 1);
    f.Stop("North", "N2", 8, 2);
    f.Stop("North", "Elsewhere", 8, 4, program::Series::Gorse);
    f.Stop("South", "S1", "soon", 1);
    f.Stop("South", "S2", 1.5, 2);
    f.Stop("South", "S3", QVariant(), 3);
    f.Stop("South", "S4", 5, 4);

    QStringList shown;
    for (const PlanTimetableRow& row : PlanTimetable(f.db, "01", program::Series::Thorn))
        shown << QStringList{row.route, row.place, row.due, row.order}.join(' ');
    EXPECT_EQ(shown, (QStringList{
                         "North N1 23:50:00 1", "North N2 23:58:00 2", "North N3 00:06:00 3",
                         "South S1 06:00:00 1", "South S2 06:00:00 2", "South S3 06:01:30 3",
                         "South S4 06:01:30 4",
                         "North N1 12:00:00 1", "North N2 12:08:00 2", "North N3 12:16:00 3",
                     }));
    EXPECT_EQ(PlanTimetable(f.db, "01", program::Series::Gorse).size(), 2u) << "the Gorse stop of North, for each North line";
    EXPECT_TRUE(PlanTimetable(f.db, "09", program::Series::Thorn).empty());
}
