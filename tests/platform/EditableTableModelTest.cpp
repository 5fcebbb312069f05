#include "platform/EditableTableModel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::EditableTableModel;
using platform::GridSource;

namespace {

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
    db->exec("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('00A1', 'gate', '0'), ('00B2', 'roof', 'Gorse시리즈'),"
             " ('00C3', NULL, '0')");
    EditableTableModel model(db, ReaderList("0"));

    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("리더기 번호"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("리더기 속성"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("00C3"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString());
    EXPECT_EQ(model.idColumn(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "FFFF"));
}

TEST(EditableTableModel, EditWritesOnlyItsOwnRowWithTheValueBound)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('00A1', 'gate', '0'), ('00C3', 'roof', '0')");
    EditableTableModel model(db, ReaderList("0"));

    const QString typed = QStringLiteral("x'); DELETE FROM gtbhsz; --");
    ASSERT_TRUE(model.setData(model.index(1, 1), typed));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), typed);
    EXPECT_EQ(env.open()->scalar("SELECT bhsx FROM gtbhsz WHERE bh = '00C3'").toString(), typed);
    EXPECT_EQ(env.open()->scalar("SELECT bhsx FROM gtbhsz WHERE bh = '00A1'").toString(), QStringLiteral("gate"));

    // A name may be emptied.
    ASSERT_TRUE(model.setData(model.index(0, 1), QString()));
    EXPECT_EQ(env.open()->scalar("SELECT bhsx FROM gtbhsz WHERE bh = '00A1'").toString(), QString());
}

TEST(EditableTableModel, LongListsArriveInBatchesInQueryOrder)
{
    TestEnvironment env;
    auto db = env.open();
    {
        platform::Transaction tx(db);
        for (int i = 0; i < 600; ++i)
            db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES (?, '0')", {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
        tx.commit();
    }
    EditableTableModel model(db, ReaderList("0"));
    EXPECT_EQ(model.rowCount(), EditableTableModel::BatchSize);
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 600);
    for (int row : {0, 255, 256, 599})
        EXPECT_EQ(model.data(model.index(row, 0)).toString(), QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(model.rowId(599).toLongLong(), env.open()->scalar("SELECT max(id) FROM gtbhsz").toLongLong());
}

TEST(EditableTableModel, RefusedWriteKeepsTheStoredValue)
{
    TestEnvironment env;
    auto db = env.open();
    db->exec("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('00A1', 'gate', '0')");
    EditableTableModel model(db, ReaderList("0"));
    db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON gtbhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(model.setData(model.index(0, 1), "other"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("gate"));
}
