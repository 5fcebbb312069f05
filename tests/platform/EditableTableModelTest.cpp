/*
 * Tests EditableTableModel over a GridSource, which gives a query with bound values, the table to
 * write back to, the source column behind each shown column, the locked columns and optional
 * per-column checks. The model uses the query aliases as headers and treats the id column as the
 * row key. An edit updates only that row, with the value bound. The model refuses locked columns,
 * writes the database rejects and values a column check rejects, reporting the last through
 * editRefused. Long results load in batches through canFetchMore and fetchMore.
 */
#include "platform/EditableTableModel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::EditableTableModel;
using platform::GridSource;

namespace {

// Shown columns map to source columns by position: the first alias reads bh, the second bhsx, the
// third id; locking column 0 makes the code read-only.
GridSource ReaderList(const QString& series)
{
    GridSource source;
    source.query = {QStringLiteral("SELECT bh AS \"리더기 번호\", bhsx AS \"리더기 속성\", id FROM gtbhsz "
                                   "WHERE sblb = ? ORDER BY id"),
                    {series}};
    source.table = QStringLiteral("gtbhsz");
    source.sourceColumns = {QStringLiteral("bh"), QStringLiteral("bhsx"), QStringLiteral("id")};
    source.lockedColumns = {0};
    return source;
}

} // namespace

TEST(EditableTableModel, ListsTheSeriesUnderItsAliasesWithLockedCodeAndHiddenId)
{
    TestEnvironment env;
    auto db = env.open();
    // Only sblb '0' rows are listed, so the Gorse row is left out; the NULL bhsx shows as an empty
    // string.
    db->exec("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('00A1', 'gate', '0'), ('00B2', 'roof', 'Gorse시리즈'),"
             " ('00C3', NULL, '0')");
    EditableTableModel model(db, ReaderList("0"));

    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("리더기 번호"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("리더기 속성"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("00C3"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString());
    // The id is the last source column, reported as column 2 and never editable.
    EXPECT_EQ(model.idColumn(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    // Writing to a locked column is refused and returns false.
    EXPECT_FALSE(model.setData(model.index(0, 0), "FFFF"));
}

TEST(EditableTableModel, EditWritesOnlyItsOwnRowWithTheValueBound)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('00A1', 'gate', '0'), ('00C3', 'roof', '0')");
    EditableTableModel model(db, ReaderList("0"));

    const QString typed = QStringLiteral("x'); DELETE FROM gtbhsz; --");
    // The shown value and the stored one both become the typed text, and only row 00C3 changes;
    // the check reads through a fresh connection from env.open().
    ASSERT_TRUE(model.setData(model.index(1, 1), typed));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), typed);
    EXPECT_EQ(env.open()->scalar("SELECT bhsx FROM gtbhsz WHERE bh = '00C3'").toString(), typed);
    EXPECT_EQ(env.open()->scalar("SELECT bhsx FROM gtbhsz WHERE bh = '00A1'").toString(), QStringLiteral("gate"));

    // A name may be emptied.
    ASSERT_TRUE(model.setData(model.index(0, 1), QString()));
    // Emptying is stored as an empty string, not refused.
    EXPECT_EQ(env.open()->scalar("SELECT bhsx FROM gtbhsz WHERE bh = '00A1'").toString(), QString());
}

TEST(EditableTableModel, LongListsArriveInBatchesInQueryOrder)
{
    TestEnvironment env;
    auto db = env.open();
    {
        platform::Transaction tx(db);
        // All 600 inserts run in one committed transaction.
        for (int i = 0; i < 600; ++i)
            db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES (?, '0')", {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
        tx.commit();
    }
    EditableTableModel model(db, ReaderList("0"));
    // The first load stops at BatchSize rows; the loop fetches until nothing is left.
    EXPECT_EQ(model.rowCount(), EditableTableModel::BatchSize);
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 600);
    for (int row : {0, 255, 256, 599})
        EXPECT_EQ(model.data(model.index(row, 0)).toString(), QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0')));
    // The last row's id matches the table's largest id, so each batch brings its keys with it.
    EXPECT_EQ(model.rowId(599).toLongLong(), env.open()->scalar("SELECT max(id) FROM gtbhsz").toLongLong());
}

TEST(EditableTableModel, RefusedWriteKeepsTheStoredValue)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('00A1', 'gate', '0')");
    EditableTableModel model(db, ReaderList("0"));
    // The trigger is added after loading and aborts any update, so setData fails and the model
    // keeps showing "gate".
    db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON gtbhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(model.setData(model.index(0, 1), "other"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("gate"));
}

TEST(EditableTableModel, ColumnChecksStoreWhatTheyAcceptAndRefuseTheRest)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES ('A', 'gate', 8, 1, '0')");
    GridSource source;
    source.query = {QStringLiteral("SELECT dxydsj AS \"minutes\", sx AS \"order\", id FROM gtxlsz ORDER BY id"), {}};
    source.table = QStringLiteral("gtxlsz");
    source.sourceColumns = {QStringLiteral("dxydsj"), QStringLiteral("sx"), QStringLiteral("id")};
    // Checks are keyed by shown column index, not by source column name.
    source.columnChecks.insert(0, platform::NumberColumn(QStringLiteral("number please")));
    source.columnChecks.insert(1, platform::WholeNumberColumn(QStringLiteral("whole number please")));
    EditableTableModel model(db, source);
    QStringList refusals;
    QObject::connect(&model, &EditableTableModel::editRefused, [&](const QString& m) { refusals << m; });

    struct Case {
        int column;
        QString typed;
        bool accepted;
    };
    // An empty text and 1e400, which is beyond a double's range, are refused as numbers; 2.5 and
    // "x" are refused as whole numbers, giving three plus two messages.
    const Case cases[] = {{0, "7.5", true}, {0, "abc", false}, {0, "", false}, {0, "1e400", false},
                          {1, "3", true},   {1, "2.5", false}, {1, "x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(model.setData(model.index(0, c.column), c.typed), c.accepted);
    }
    EXPECT_DOUBLE_EQ(env.open()->scalar("SELECT dxydsj FROM gtxlsz").toDouble(), 7.5);
    EXPECT_EQ(env.open()->scalar("SELECT sx FROM gtxlsz").toInt(), 3);
    // The model shows the accepted 3 even though refused edits came after it.
    EXPECT_EQ(model.data(model.index(0, 1)).toInt(), 3);
    EXPECT_EQ(refusals, (QStringList{"number please", "number please", "number please", "whole number please",
                                     "whole number please"}));

    const platform::ColumnCheck time = platform::TimeOfDayColumn(QString());
    // accept pads hours and minutes and adds seconds, so "7:5" becomes 07:05:00; 24:00 and words
    // are refused.
    EXPECT_EQ(time.accept("7:5")->toString(), QStringLiteral("07:05:00"));
    EXPECT_EQ(time.accept("23:59:59")->toString(), QStringLiteral("23:59:59"));
    EXPECT_FALSE(time.accept("24:00"));
    EXPECT_FALSE(time.accept("8 o'clock"));
}
