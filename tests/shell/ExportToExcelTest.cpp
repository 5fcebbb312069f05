/*
 * Runs ExportToExcel against a test database and reads back the workbook it writes. The workbook's
 * XML parts are unpacked with the unzip tool, and Workbook turns them into a map of cells keyed by
 * references such as "A1". ExportFixture opens the database and replaces the desktop opener with a
 * recorder whose answer a test can change, so each case can check which files would be opened and
 * which message boxes appeared. The cases cover both column-format modes, an empty result, fresh
 * file names with their permissions, a file no application opens, and a statement that fails.
 */
#include "platform/Desktop.h"
#include "shell/ExportToExcel.h"
#include "shell/ProgramState.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

#include <gtest/gtest.h>

namespace {

// Sends one archive member to standard output with unzip -p and returns the captured bytes.
// waitForFinished blocks until the tool exits, so the whole member is read in one go. A member
// that is missing yields no output, and the readers then find no elements in it.
QByteArray ZipEntry(const QString& file, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// What the test needs of a written workbook: every cell with its shown text,
// whether it is a number, its number format and border and font.
struct Cell {
    // For a shared-string cell this is the looked-up string; otherwise it is the raw text of the v
    // element, such as a date serial.
    QString text;
    // Set only when a v element follows a c without t="s"; cells with no v keep false.
    bool number = false;
    QString numberFormat; // empty: general
    // True when the cell's style points at any border entry other than index 0.
    bool bordered = false;
    QString font;
    bool bold = false;
};

// Reads the three parts in a fixed order: strings and styles first, because readSheet resolves
// each cell's shared-string index and style index against them. Cells are kept in a std::map keyed
// by reference text, so at() throws std::out_of_range for a cell the sheet does not contain.
class Workbook {
public:
    explicit Workbook(const QString& path)
    {
        readStrings(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        readStyles(ZipEntry(path, QStringLiteral("xl/styles.xml")));
        readSheet(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    }
    const Cell& at(const QString& ref) const { return m_cells.at(ref); }
    bool has(const QString& ref) const { return m_cells.count(ref) > 0; }
    // Counts every c element, including a styled cell that has no value.
    int cellCount() const { return static_cast<int>(m_cells.size()); }

private:
    // One entry of cellXfs, kept in document order, so a cell's s attribute is its index into
    // m_xfs.
    struct Xf {
        int numFmt = 0, font = 0, border = 0;
    };
    // Collects the text of every t element in document order, so position n in m_strings answers a
    // shared-string cell whose value is n; this holds while each string entry holds a single t.
    void readStrings(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
                m_strings << r.readElementText();
    }
    // Streams styles.xml once, with inXfs and inFonts recording which section the reader is
    // inside. Custom number formats are stored by id wherever they appear. Fonts become (name,
    // bold) pairs in order, so a fontId indexes m_fonts, and only xf elements under cellXfs are
    // indexed.
    void readStyles(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        bool inXfs = false, inFonts = false;
        while (!r.atEnd()) {
            const auto token = r.readNext();
            const auto a = r.attributes();
            // Clearing the flags at the section's end tag keeps xf and font elements of other
            // sections out of the two lists.
            if (token == QXmlStreamReader::EndElement) {
                if (r.name() == QLatin1String("cellXfs")) inXfs = false;
                if (r.name() == QLatin1String("fonts")) inFonts = false;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("numFmt"))
                m_formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
            else if (r.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (r.name() == QLatin1String("fonts"))
                inFonts = true;
            else if (inFonts && r.name() == QLatin1String("font"))
                m_fonts.push_back({});
            else if (inFonts && r.name() == QLatin1String("b"))
                m_fonts.back().second = true;
            else if (inFonts && r.name() == QLatin1String("name"))
                m_fonts.back().first = a.value("val").toString();
            else if (inXfs && r.name() == QLatin1String("xf"))
                m_xfs.push_back({a.value("numFmtId").toInt(), a.value("fontId").toInt(), a.value("borderId").toInt()});
        }
    }
    // Walks sheet1.xml, remembering the reference and string flag of the last c element, because
    // the v that carries the value is a child that comes after it. Each c creates its entry with
    // style data at once, so cells without a v still exist with empty text. A following v fills
    // text and number into that same entry.
    void readSheet(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        QString ref;
        Cell cell;
        bool shared = false;
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::StartElement && r.name() == QLatin1String("c")) {
                ref = r.attributes().value("r").toString();
                shared = r.attributes().value("t") == QLatin1String("s");
                // A c without an s attribute reads index 0; m_xfs.at throws if the index lies past
                // the parsed list.
                const Xf xf = m_xfs.at(r.attributes().value("s").toInt());
                cell = Cell{};
                // Ids not declared in numFmts leave numberFormat empty, so only custom codes such
                // as the date formats come through.
                cell.numberFormat = m_formats.count(xf.numFmt) ? m_formats.at(xf.numFmt) : QString();
                cell.bordered = xf.border != 0;
                cell.font = m_fonts.at(xf.font).first;
                cell.bold = m_fonts.at(xf.font).second;
                m_cells[ref] = cell;
            } else if (token == QXmlStreamReader::StartElement && r.name() == QLatin1String("v")) {
                const QString v = r.readElementText();
                // A shared value is an index: v = "3" gives m_strings[3]. Any other value is kept
                // as written, e.g. "7" for the count column.
                m_cells[ref].text = shared ? m_strings.at(v.toInt()) : v;
                m_cells[ref].number = !shared;
            }
        }
    }
    QStringList m_strings;
    std::map<int, QString> m_formats;
    std::vector<std::pair<QString, bool>> m_fonts;
    std::vector<Xf> m_xfs;
    std::map<QString, Cell> m_cells;
};

// Members are built in order, so the environment exists before the constructor opens the database.
// The destructor clears the opener so the lambda that captures this fixture does not outlive it.
struct ExportFixture {
    TestEnvironment env;
    QStringList opened;
    bool applicationOpens = true; // the desktop's answer
    ExportFixture()
    {
        OpenDatabase();
        // The answer is read when the opener is called, not when it is installed, so a test can
        // set applicationOpens after construction.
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
    auto db = Program().DbConnection;
    // The second row has a NULL name; the third row has another series and must not reach the
    // sheet.
    db->exec("INSERT INTO gtmain (nh, ry, xjsj, sblb) VALUES ('000012345678', '홍길동', '2024-05-17 09:08:00', '0'),"
             " ('000087654321', NULL, '2024-05-18 10:00:00', '0'), ('00000000FFFF', 'x', 'y', 'Gorse시리즈')");
    // The bound "0" fills the single ? and keeps only the first two rows. The last argument is the
    // mode, and the second test passes 1.
    const QString path = ExportToExcel({QStringLiteral("SELECT xjsj AS \"순찰시간\", nh AS \"카드번호\", ry AS \"인원\", "
                                                       "7 AS \"수량\", '2024-05-17' AS \"연락처\" "
                                                       "FROM gtmain WHERE sblb = ? ORDER BY id"),
                                        {QStringLiteral("0")}},
                                       0);
    ASSERT_FALSE(path.isEmpty());
    // Because the recorder answers yes, the file is opened exactly once and no notice is shown.
    EXPECT_EQ(f.opened, QStringList{path});
    EXPECT_TRUE(f.env.messages().shown().empty());

    const Workbook book(path);
    // One header row plus two data rows, each five columns wide: 3 × 5 = 15.
    EXPECT_EQ(book.cellCount(), 15); // the header and two rows of five; the Gorse row stays out
    for (const auto& [ref, caption] : std::map<QString, QString>{
             {"A1", "순찰시간"}, {"B1", "카드번호"}, {"C1", "인원"}, {"D1", "수량"}}) {
        EXPECT_EQ(book.at(ref).text, caption);
        EXPECT_EQ(book.at(ref).font, QStringLiteral("굴림"));
        EXPECT_TRUE(book.at(ref).bold);
    }
    // Borders cover the header, the data cells and the empty C3.
    for (const char* ref : {"A1", "D1", "A2", "C3", "D3"})
        EXPECT_TRUE(book.at(ref).bordered) << ref;

    // The date text becomes a date under the date-and-time format (2024-05-17 09:08 is serial 45429.38...).
    EXPECT_TRUE(book.at("A2").number);
    // 9:08 is 548 of 1440 minutes, or 0.3806 of a day, added to day 45429.
    EXPECT_TRUE(book.at("A2").text.startsWith(QStringLiteral("45429.38")));
    EXPECT_EQ(book.at("A2").numberFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss;@"));
    // Codes and names stay texts, leading zeros kept; an empty name is an empty bordered cell.
    EXPECT_FALSE(book.at("B2").number);
    EXPECT_EQ(book.at("B2").text, QStringLiteral("000012345678"));
    // C3 is the NULL name of the second row.
    EXPECT_EQ(book.at("C3").text, QString());
    // A count is a number, not a date.
    EXPECT_TRUE(book.at("D2").number);
    EXPECT_EQ(book.at("D2").numberFormat, QString());
    // A date typed into a free-text column stays the text that was typed.
    EXPECT_FALSE(book.at("E2").number);
    // E gets no date format even though its literal looks like a date.
    EXPECT_EQ(book.at("E2").text, QStringLiteral("2024-05-17"));
}

TEST(ExportToExcel, SecondModeFormatsDatesInAandBandDateTimeInF)
{
    ExportFixture f;
    // The multi-day check's columns: route, first and last day, place, state, arrival, person.
    const QString path = ExportToExcel(
        {QStringLiteral("SELECT '2024-05-01' AS \"노선\", '2024-05-17' AS kssj, '2024-05-19 08:00:00' AS jssj, "
                        "'d' AS \"장소\", 'e' AS \"상태\", '2024-05-20 08:30:15' AS \"도착시간\", '08:00:00' AS \"인원\""),
         {}},
        1);
    ASSERT_FALSE(path.isEmpty());
    const Workbook book(path);
    EXPECT_FALSE(book.at("A2").number); // a route name shaped like a date stays a name
    EXPECT_EQ(book.at("B2").numberFormat, QStringLiteral("yyyy-MM-dd;@"));
    // 2024-05-17 with no time part is written as the whole serial, with no fraction.
    EXPECT_EQ(book.at("B2").text, QStringLiteral("45429"));
    EXPECT_FALSE(book.at("C2").number); // no format in C: the text stays as it is
    EXPECT_EQ(book.at("C2").text, QStringLiteral("2024-05-19 08:00:00"));
    EXPECT_EQ(book.at("F2").numberFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss;@"));
    EXPECT_TRUE(book.at("F2").number);
    // G holds the time-only text '08:00:00', which stays text.
    EXPECT_FALSE(book.at("G2").number);
}

TEST(ExportToExcel, QueryWithoutRowsSaysSoAndWritesNothing)
{
    ExportFixture f;
    const QString path = ExportToExcel({QStringLiteral("SELECT nh AS \"카드번호\" FROM gtnhry WHERE sblb = ?"),
                                        {QStringLiteral("0")}},
                                       0);
    // gtnhry has no rows in this fixture, so the query returns nothing.
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const auto& box = f.env.messages().shown().front();
    EXPECT_EQ(box.text, QStringLiteral("기록없음!"));
    EXPECT_FALSE(box.title.has_value());
    EXPECT_EQ(box.icon, platform::MsgIcon::None);
    EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    // The export folder holds no file afterwards, so nothing is written before the empty result is
    // detected.
    EXPECT_TRUE(QDir(ExportFolder()).entryList(QDir::Files).isEmpty());
}

TEST(ExportToExcel, EachExportIsANewFileInAnOwnerOnlyFolder)
{
    ExportFixture f;
    const platform::SqlQuery query{QStringLiteral("SELECT 'a' AS x"), {}};
    const QString first = ExportToExcel(query, 0);
    const QString second = ExportToExcel(query, 0);
    ASSERT_FALSE(first.isEmpty());
    // Two exports of the same query, run back to back, still get distinct names in the same
    // folder.
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(second).absolutePath());
    // These are Qt's permission flags in hex: 0x0700 is read, write and execute for the user, and
    // 0x0777 masks user, group and other.
    EXPECT_EQ(QFileInfo(QFileInfo(first).absolutePath()).permissions() & 0x0777, 0x0700);
    // 0x0077 covers the group and other bits, so the file grants nothing to them.
    EXPECT_EQ(QFileInfo(first).permissions() & 0x0077, 0);
    EXPECT_EQ(f.opened, (QStringList{first, second}));
}

TEST(ExportToExcel, WithoutAnApplicationForTheFileANoticeSaysWhereItIs)
{
    ExportFixture f;
    f.applicationOpens = false;
    const QString path = ExportToExcel({QStringLiteral("SELECT 'a' AS x"), {}}, 0);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const auto& box = f.env.messages().shown().front();
    // The path is compared in native separators, as the notice shows it.
    EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(path))) << box.text.toStdString();
    EXPECT_EQ(box.title, platform::InfoTitle);
    EXPECT_EQ(box.icon, platform::MsgIcon::Information);
}

TEST(ExportToExcel, StatementThatCannotRunEndsSilently)
{
    ExportFixture f;
    // The column nosuch does not exist, so the statement fails; the export returns an empty path
    // without any box or open call.
    EXPECT_TRUE(ExportToExcel({QStringLiteral("SELECT nosuch FROM gtnhry"), {}}, 0).isEmpty());
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_TRUE(f.opened.isEmpty());
}
