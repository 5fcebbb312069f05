/*
 * Tests that storing a check run's rows replaces the previous run's rows wholesale, or leaves them
 * untouched when the new rows fail.
 */
#include "CheckFixture.h"

#include "checks/CheckResults.h"
#include "checks/OrderedCheck.h"

#include <gtest/gtest.h>

using namespace checks;

TEST(CheckResults, ARunsRowsReplaceTheLastRunsInTheirOrderOrNotAtAll)
{
    CheckFixture f;
    const QStringList& columns = OrderedCheck::ResultColumns();
    f.db->exec("INSERT INTO gtyxjhss (ry) VALUES ('last run')");
    // Read before and after each replace: ReplaceCheckResults must leave the connection's cache
    // size as it found it.
    const QVariant cacheSize = f.db->scalar("PRAGMA cache_size");

    // Rows enough for several statements; a short row leaves the rest empty.
    std::vector<QVariantList> rows;
    QStringList expected;
    for (int i = 0; i < 250; ++i) {
        const QString n = QString::number(i);
        // True for i = 5, 102 and 199: those rows carry only their number, and the five other
        // columns read back as "-".
        if (i % 97 == 5) {
            rows.push_back({n});
            expected << n + "|-|-|-|-|-";
        } else {
            rows.push_back({n, "정문", "2024-05-01 08:00:00", "정시순찰", "A", QVariant()});
            expected << n + "|정문|2024-05-01 08:00:00|정시순찰|A|-";
        }
    }
    ReplaceCheckResults(f.db, "gtyxjhss", columns, rows);
    EXPECT_EQ(f.Rows("gtyxjhss", columns.join(", ")), expected);
    EXPECT_EQ(f.db->scalar("PRAGMA cache_size"), cacheSize);

    // A row with more values than columns stores nothing of the run.
    rows[180].append("extra");
    // The throw leaves the 250 rows of the earlier replace in place.
    EXPECT_THROW(ReplaceCheckResults(f.db, "gtyxjhss", columns, rows), platform::DbError);
    EXPECT_EQ(f.Rows("gtyxjhss", columns.join(", ")), expected);
    EXPECT_EQ(f.db->scalar("PRAGMA cache_size"), cacheSize);
}
