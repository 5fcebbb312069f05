/*
 * Exercises program::ExportToExcel, which runs a query, writes its rows to a new sheet file in the
 * export folder and hands the file to the desktop opener. ExportFixture opens the program database
 * and replaces the opener with a recorder, so each test can read back the written cells through
 * SheetCells, the opened paths, and the message boxes shown. The second argument picks the column
 * mode; the tests cover the cell formats of mode 0 and mode 1, the empty result, a failing
 * statement, file permissions and an opener that fails.
 */
#include "platform/Desktop.h"
#include "program/ExportToExcel.h"
#include "program/ProgramState.h"
#include "support/SheetText.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>

#include <map>

#include <gtest/gtest.h>

namespace {

// The env member is built before the constructor body, so OpenDatabase opens that environment's
// database; the destructor puts back an empty opener so no later test calls into a destroyed
// fixture.
struct ExportFixture {
    TestEnvironment env;
    QStringList opened;
    bool applicationOpens = true; // the desktop's answer
    ExportFixture()
    {
        program::OpenDatabase();
        // Records every path handed to the desktop and answers with applicationOpens, which a test
        // may change before exporting.
        platform::SetDesktopOpener([this](const QString& path) {
            opened << path;
            return applicationOpens;
        });
    }
    ~ExportFixture() { platform::SetDesktopOpener({}); }
};

} // namespace

TEST(ExportToExcel, WritesHeaderBordersAndDateTimeFormatsOnAtoZ)
{
    ExportFixture f;
    auto db = program::Program().DbConnection;
    // The NULL name feeds the empty-cell check on C3, and the third row's series differs from the
    // "0" bound below, so the query leaves it out.
    db->exec("INSERT INTO gtmain (nh, ry, xjsj, sblb) VALUES ('000012345678', '홍길동', '2024-05-17 09:08:00', '0'),"
             " ('000087654321', NULL, '2024-05-18 10:00:00', '0'), ('00000000FFFF', 'x', 'y', 'Gorse시리즈')");
    const QString path = program::ExportToExcel({QStringLiteral("SELECT xjsj AS \"순찰시간\", nh AS \"카드번호\", ry AS \"인원\", "
                                                                "7 AS \"수량\", '2024-05-17' AS \"연락처\" "
                                                                "FROM gtmain WHERE sblb = ? ORDER BY id"),
                                                 {QStringLiteral("0")}},
                                                0);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(f.opened, QStringList{path});
    EXPECT_TRUE(f.env.messages().shown().empty());

    const SheetCells book(path);
    EXPECT_EQ(book.cellCount(), 15); // the header and two rows of five; the Gorse row stays out
    for (const auto& [ref, caption] : std::map<QString, QString>{
             {"A1", "순찰시간"}, {"B1", "카드번호"}, {"C1", "인원"}, {"D1", "수량"}}) {
        EXPECT_EQ(book.at(ref).text, caption);
        EXPECT_EQ(book.at(ref).font, QStringLiteral("굴림"));
        EXPECT_TRUE(book.at(ref).bold);
    }
    // Both header cells and data cells get borders, including the empty C3.
    for (const char* ref : {"A1", "D1", "A2", "C3", "D3"})
        EXPECT_TRUE(book.at(ref).bordered) << ref;

    // The date text becomes a date under the date-and-time format (2024-05-17 09:08 is serial 45429.38...).
    EXPECT_TRUE(book.at("A2").number);
    EXPECT_TRUE(book.at("A2").text.startsWith(QStringLiteral("45429.38")));
    EXPECT_EQ(book.at("A2").numberFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss;@"));
    // Codes and names stay texts, leading zeros kept; an empty name is an empty bordered cell.
    EXPECT_FALSE(book.at("B2").number);
    EXPECT_EQ(book.at("B2").text, QStringLiteral("000012345678"));
    EXPECT_EQ(book.at("C3").text, QString());
    // A count is a number, not a date.
    EXPECT_TRUE(book.at("D2").number);
    EXPECT_EQ(book.at("D2").numberFormat, QString());
    // A date typed into a free-text column stays the text that was typed.
    EXPECT_FALSE(book.at("E2").number);
    EXPECT_EQ(book.at("E2").text, QStringLiteral("2024-05-17"));
}

TEST(ExportToExcel, SecondModeFormatsDatesInAandBandDateTimeInF)
{
    ExportFixture f;
    // The multi-day check's columns: route, first and last day, place, state, arrival, person.
    const QString path = program::ExportToExcel(
        {QStringLiteral("SELECT '2024-05-01' AS \"노선\", '2024-05-17' AS kssj, '2024-05-19 08:00:00' AS jssj, "
                        "'d' AS \"장소\", 'e' AS \"상태\", '2024-05-20 08:30:15' AS \"도착시간\", '08:00:00' AS \"인원\""),
         {}},
        1);
    ASSERT_FALSE(path.isEmpty());
    const SheetCells book(path);
    EXPECT_FALSE(book.at("A2").number); // a route name shaped like a date stays a name
    EXPECT_EQ(book.at("B2").numberFormat, QStringLiteral("yyyy-MM-dd;@"));
    // The day alone with no time part is serial 45429, shown under the date-only format.
    EXPECT_EQ(book.at("B2").text, QStringLiteral("45429"));
    // C has no column format: its time is a date all the same, in the form of its text.
    EXPECT_TRUE(book.at("C2").number);
    EXPECT_EQ(book.at("C2").numberFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss;@"));
    // 2024-05-19 08:00 is day 45431 plus 8/24, which is 45431.333...
    EXPECT_TRUE(book.at("C2").text.startsWith(QStringLiteral("45431.33")));
    EXPECT_EQ(book.at("F2").numberFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss;@"));
    EXPECT_TRUE(book.at("F2").number);
    // The last column holds a time of day alone, and it stays text.
    EXPECT_FALSE(book.at("G2").number);
}

TEST(ExportToExcel, QueryWithoutRowsSaysSoAndWritesNothing)
{
    ExportFixture f;
    const QString path = program::ExportToExcel({QStringLiteral("SELECT nh AS \"카드번호\" FROM gtnhry WHERE sblb = ?"),
                                                 {QStringLiteral("0")}},
                                                0);
    // An empty path means nothing was written and the opener was never called.
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const auto& box = f.env.messages().shown().front();
    EXPECT_EQ(box.text, QStringLiteral("기록없음!"));
    EXPECT_FALSE(box.title.has_value());
    EXPECT_EQ(box.icon, platform::MsgIcon::None);
    EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    // The export folder holds no file after a query without rows.
    EXPECT_TRUE(QDir(program::ExportFolder()).entryList(QDir::Files).isEmpty());
}

TEST(ExportToExcel, EachExportIsANewFileInAnOwnerOnlyFolder)
{
    ExportFixture f;
    const platform::SqlQuery query{QStringLiteral("SELECT 'a' AS x"), {}};
    const QString first = program::ExportToExcel(query, 0);
    const QString second = program::ExportToExcel(query, 0);
    ASSERT_FALSE(first.isEmpty());
    // Two exports of the same query give two different files in one folder.
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(second).absolutePath());
    // These are Qt permission flags written in hex, not octal: 0x0700 is the user's read, write
    // and execute, and masking with 0x0077 keeps only the group and other flags.
    EXPECT_EQ(QFileInfo(QFileInfo(first).absolutePath()).permissions() & 0x0777, 0x0700);
    EXPECT_EQ(QFileInfo(first).permissions() & 0x0077, 0);
    // Each new file is handed to the desktop in the order it was written.
    EXPECT_EQ(f.opened, (QStringList{first, second}));
}

TEST(ExportToExcel, WithoutAnApplicationForTheFileANoticeSaysWhereItIs)
{
    ExportFixture f;
    // The opener now reports failure, so the export must tell the user where the file is.
    f.applicationOpens = false;
    const QString path = program::ExportToExcel({QStringLiteral("SELECT 'a' AS x"), {}}, 0);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const auto& box = f.env.messages().shown().front();
    // The notice shows the path with native separators.
    EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(path))) << box.text.toStdString();
    EXPECT_EQ(box.title, platform::InfoTitle);
    EXPECT_EQ(box.icon, platform::MsgIcon::Information);
}

TEST(ExportToExcel, StatementThatCannotRunEndsSilently)
{
    ExportFixture f;
    // A statement naming an unknown column fails, and the export returns an empty path with no
    // message and no file opened.
    EXPECT_TRUE(program::ExportToExcel({QStringLiteral("SELECT nosuch FROM gtnhry"), {}}, 0).isEmpty());
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_TRUE(f.opened.isEmpty());
}
