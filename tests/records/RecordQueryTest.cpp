// The records query: the filters, the series with the time filter only, the
// caps and the orders; and the grid that lists what it returns.

#include "platform/ReportPrinter.h"
#include "records/RecordGridModel.h"
#include "records/RecordQuery.h"
#include "records/RecordsReport.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

// Each test builds its own environment and database, so ids start again from one; db can call
// env.open() in its initializer because members are initialized in declaration order and env comes
// first.
struct Stored {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();

    // nh is the row's name in the tests.
    void Add(const QString& name, const QVariant& time, const QString& series, const QString& place = QStringLiteral("정문"),
             const QString& person = QStringLiteral("김순찰"), const QString& event = QStringLiteral("순찰내역없음"),
             const QString& attribute = QStringLiteral("본관"))
    {
        // The bound values fill nh, ry, dd, xjsj, bhsx, sj and sblb in that order, so name goes to
        // nh, person to ry, place to dd, time to xjsj, attribute to bhsx, event to sj and series
        // to sblb; sjsz and jhmc are the same literal on every row.
        db->exec(QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sjsz, jhmc, sblb) "
                                "VALUES (?, ?, ?, ?, ?, ?, '0001.00', '야간', ?)"),
                 {name, person, place, time, attribute, event, series});
    }

    // The names of the rows a query returns, in its order.
    QStringList Names(const platform::SqlQuery& query, const QString& column = RecordColumn::Card)
    {
        const platform::QueryRows rows = platform::ReadAll(db, query);
        // If the column is not in the result, indexOf gives -1 and QList::value then returns a
        // default QVariant, so every name comes back as an empty string.
        const int index = static_cast<int>(rows.columns.indexOf(column));
        QStringList names;
        for (const QVariantList& row : rows.rows)
            names << row.value(index).toString();
        return names;
    }
};

QDateTime At(const char* text)
{
    // A text that does not match the format gives an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

TEST(RecordQuery, SearchFiltersAndTheSeriesOfTheTimeFilter)
{
    Stored s;
    s.Add("a", "2024-05-17 00:00:00", "0");
    s.Add("b", "2024-05-17 12:00:00", "Gorse시리즈");
    s.Add("c", "2024-05-18 00:00:00", "0", "후문", "이경비", "화재", "별관");
    s.Add("d", "2024-05-18 00:00:01", "0");
    s.Add("e", QVariant(), "0");
    s.Add("f", "2024-05-17 09:00:00", "Thorn시리즈", "");

    using F = RecordFilters;
    // The range is closed at both ends: "a" at 05-17 00:00:00 and "c" at 05-18 00:00:00 are in,
    // and "d" one second later is out.
    const F::Range day {At("2024-05-17 00:00:00"), At("2024-05-18 00:00:00")};
    struct Case {
        const char* name;
        F filters;
        QStringList rows;
    };
    // The filter initializers are, in order, the time range, place, person, event and reader
    // attribute, as the single-filter cases show; the time case leaves out "b" and "f" because
    // only the time filter limits the rows to the series.
    const Case cases[] = {
        {"nothing ticked: every series", {}, {"a", "b", "c", "d", "e", "f"}},
        {"time: the series in force, both bounds in", {day, {}, {}, {}, {}}, {"a", "c"}},
        {"the same second at both ends", {F::Range {At("2024-05-18 00:00:00"), At("2024-05-18 00:00:00")}, {}, {}, {}, {}}, {"c"}},
        {"a reversed range lists nothing", {F::Range {day.to, day.from}, {}, {}, {}, {}}, {}},
        {"place alone: every series", {{}, QStringLiteral(" 정문 "), {}, {}, {}}, {"a", "b", "d", "e"}},
        {"a blank place: rows without a place", {{}, QStringLiteral("  "), {}, {}, {}}, {"f"}},
        {"person", {{}, {}, QStringLiteral("이경비"), {}, {}}, {"c"}},
        {"event", {{}, {}, {}, QStringLiteral("화재"), {}}, {"c"}},
        {"reader attribute", {{}, {}, {}, {}, QStringLiteral("별관")}, {"c"}},
        {"all five", {day, QStringLiteral("후문"), QStringLiteral("이경비"), QStringLiteral("화재"), QStringLiteral("별관")}, {"c"}},
        {"all five, one not matching", {day, QStringLiteral("정문"), QStringLiteral("이경비"), {}, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The series is passed with blanks around it, yet the time cases still match rows stored
        // as "0".
        const RecordSelection selection = SearchSelection(c.filters, QStringLiteral(" 0 "));
        EXPECT_EQ(s.Names(GridQuery(selection)), c.rows);
    }
}

TEST(RecordQuery, CapsAndOrders)
{
    Stored s;
    {
        // The transaction holds the SearchRowLimit + 5 inserts so they are committed together.
        platform::Transaction tx(s.db);
        // Odd numbers go to series "0" and even numbers to Gorse시리즈, so the newest of each series
        // alternate: 10005, 10003 and 10001 against 10004, 10002 and 10000.
        for (int i = 1; i <= SearchRowLimit + 5; ++i)
            s.Add(QString::number(i), "2024-05-17 08:00:00", i % 2 ? QStringLiteral("0") : QStringLiteral("Gorse시리즈"));
        tx.commit();
    }
    // A search: the first 10,000 stored, oldest first.
    const QStringList searched = s.Names(GridQuery(SearchSelection({}, QStringLiteral("0"))));
    // ASSERT stops the test here, so front() and back() are never read from a list of the wrong
    // size.
    ASSERT_EQ(searched.size(), SearchRowLimit);
    EXPECT_EQ(searched.front(), QStringLiteral("1"));
    EXPECT_EQ(searched.back(), QString::number(SearchRowLimit));

    // After a download: that many newest rows of the series, newest first.
    EXPECT_EQ(s.Names(GridQuery(StoredSelection(3, QStringLiteral("Gorse시리즈")))),
              (QStringList {"10004", "10002", "10000"}));
    EXPECT_EQ(s.Names(GridQuery(StoredSelection(3, QStringLiteral("0")))), (QStringList {"10005", "10003", "10001"}));
    EXPECT_TRUE(s.Names(GridQuery(StoredSelection(0, QStringLiteral("0")))).isEmpty());
}

// Print and export read the rows listed by their ids, more than one
// statement can bind, in the order given; a deleted row is left out and
// none takes its place.
TEST(RecordQuery, ListedRecordsFollowTheIdsGivenAndLeaveOutDeletedRows)
{
    Stored s;
    {
        platform::Transaction tx(s.db);
        for (int i = 1; i <= 1300; ++i)
            s.Add(QString::number(i), "2024-05-17 08:00:00", "0");
        tx.commit();
    }
    std::vector<qint64> ids;
    // The 1200 ids run from 1200 down to 1, and the rows must come back in that descending order.
    for (qint64 id = 1200; id >= 1; --id)
        ids.push_back(id);
    // With 7 and 1100 deleted, 1198 rows are left; position 99 holds 1101 and position 100 moves
    // on to 1099, because nothing fills the gap.
    s.db->exec("DELETE FROM gtmain WHERE id IN (7, 1100)");
    const platform::QueryRows rows = ListedRecords(s.db, ids, QStringLiteral("0"));
    ASSERT_EQ(rows.rows.size(), 1198u);
    const int card = static_cast<int>(rows.columns.indexOf(RecordColumn::Card));
    EXPECT_EQ(rows.rows.front().value(card).toString(), QStringLiteral("1200"));
    EXPECT_EQ(rows.rows[99].value(card).toString(), QStringLiteral("1101"));
    EXPECT_EQ(rows.rows[100].value(card).toString(), QStringLiteral("1099"));
    EXPECT_EQ(rows.rows.back().value(card).toString(), QStringLiteral("1"));
    EXPECT_EQ(SortFieldOfGridColumn(2), QStringLiteral("ry"));
    // A grid column with no sort field gives a null QString.
    EXPECT_EQ(SortFieldOfGridColumn(8), QString());
}

TEST(RecordQuery, PrintColumnsFollowTheSeries)
{
    Stored s;
    s.Add("1", "2024-05-17 08:00:00", "Thorn시리즈");
    const RecordSelection all = SearchSelection({}, QStringLiteral("0"));
    const auto printed = [&](const QString& series, const std::vector<qint64>& ids) {
        return ListedRecords(s.db, ids, series).columns;
    };
    // The series is given with blanks around it and still selects the eight-column layout with
    // 계획명칭 and 수치; other series get the six columns shown next, even for an empty id list.
    EXPECT_EQ(printed(QStringLiteral(" Thorn시리즈 "), {1}),
              (QStringList {"센서번호", "장소", "인원", "순찰시간", "계획명칭", "리더기 속성", "순찰내역", "수치"}));
    EXPECT_EQ(printed(QStringLiteral("Gorse시리즈"), {}),
              (QStringList {"순찰시간", "인원", "센서번호", "장소", "리더기 속성", "순찰내역"}));
    // The printed list finds its five fields in the print rows of every series.
    for (const QString& series : {QStringLiteral("Thorn시리즈"), QStringLiteral("0")})
        EXPECT_TRUE(platform::MissingReportColumns(RecordsReport(), printed(series, {1})).isEmpty());
    // The grid query has the six shown columns, then 수치, id and xjsj.
    EXPECT_EQ(platform::ReadAll(s.db, GridQuery(all)).columns,
              (QStringList {"순찰시간", "인원", "센서번호", "장소", "리더기 속성", "순찰내역", "수치", "id", "xjsj"}));
}

TEST(RecordGrid, ListsInTourTimeNumbersRowsAndKeepsGapsAfterRemoval)
{
    Stored s;
    s.Add("late", "2024-05-17 09:00:00", "0");
    s.Add("early", "2024-05-17 07:00:00", "0");
    s.Add("none", QVariant(), "0");
    s.Add("middle", "2024-05-17 08:00:00", "0");
    RecordGridModel grid;
    // A grid that has not been filled has one blank row without a number and ten columns.
    EXPECT_EQ(grid.layout(), RecordGridModel::Layout::Empty);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), QString());
    EXPECT_EQ(grid.headerData(4, Qt::Horizontal).toString(), QStringLiteral("리더기"));
    EXPECT_EQ(grid.columnCount(), 10);

    // Newest first from the query, shown in ascending tour time.
    const platform::SqlQuery query = GridQuery(StoredSelection(4, QStringLiteral("0")));
    // The query lists newest first; passing true reorders by tour time, and the row with no time
    // comes first.
    EXPECT_EQ(grid.Fill(s.db, query, true), 4);
    EXPECT_EQ(grid.layout(), RecordGridModel::Layout::Result);
    EXPECT_EQ(grid.columnCount(), 9);
    EXPECT_EQ(grid.headerData(4, Qt::Horizontal).toString(), QStringLiteral("리더기 속성"));
    QStringList shown;
    for (int row = 0; row < grid.rowCount(); ++row)
        shown << grid.data(grid.index(row, 2)).toString() + QLatin1Char('/') + grid.headerData(row, Qt::Vertical).toString();
    EXPECT_EQ(shown, (QStringList {"none/1", "early/2", "middle/3", "late/4"}));
    // "early" was the second row inserted, so its id is 2.
    EXPECT_EQ(grid.rowId(1), QVariant(2LL));

    // Removing "early" leaves "middle" on row 1, and it keeps its number 3.
    grid.RemoveDataRow(1);
    EXPECT_EQ(grid.dataRows(), 3);
    EXPECT_EQ(grid.headerData(1, Qt::Vertical).toString(), QStringLiteral("3"));

    // The query's own order when asked; nothing found, or a query that
    // cannot run: the empty layout with its blank row numbered.
    grid.Fill(s.db, GridQuery(StoredSelection(4, QStringLiteral("0"))), false);
    EXPECT_EQ(grid.data(grid.index(0, 2)).toString(), QStringLiteral("middle"));
    for (const platform::SqlQuery& nothing : {GridQuery(StoredSelection(0, QStringLiteral("0"))),
                                              platform::SqlQuery {QStringLiteral("SELECT * FROM nowhere"), {}}}) {
        EXPECT_EQ(grid.Fill(s.db, nothing, true), 0);
        EXPECT_EQ(grid.layout(), RecordGridModel::Layout::Empty);
        EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        EXPECT_FALSE(grid.rowId(0).isValid());
    }
}

TEST(RecordGrid, ColumnWidths)
{
    using L = RecordGridModel::Layout;
    // The first column is always 200 wide; 11670 / 8 rounds to 1459 for the empty Thorn layout,
    // whose sixth column is 100 less, while 11670 / 6 = 1945 in the other two cases; the trailing
    // columns get 0.
    EXPECT_EQ(GridColumnWidths(L::Empty, QStringLiteral(" Thorn시리즈 "), 11670),
              (QList<int> {200, 1459, 1459, 1459, 1459, 1459, 1359, 0, 0, 0, 0}));
    EXPECT_EQ(GridColumnWidths(L::Empty, QStringLiteral("0"), 11670),
              (QList<int> {200, 1945, 1945, 1945, 1945, 1945, 1945, 0, 0, 0, 0}));
    // The result layout has one column fewer than the empty one, and here Thorn uses the same
    // six-way split as series "0".
    EXPECT_EQ(GridColumnWidths(L::Result, QStringLiteral("Thorn시리즈"), 11670),
              (QList<int> {200, 1945, 1945, 1945, 1945, 1945, 1945, 0, 0, 0}));
}
