/*
 * Tests the database initialisation: Groups pairs each check box with its tables, and EmptyGroups
 * deletes the ticked groups' tables. InitialiseWindow wraps this in check boxes, a select-all
 * button, a confirmation and a result notice. Fill puts rows in every grouped table, and Counts
 * reads the row counts, adding gtsys and gtlogin when they exist, so each test compares counts
 * before and after. The event table gtsjsz is special: its series-keyed rows and its row without a
 * series survive emptying.
 */
#include "shell/DatabaseInitialiser.h"
#include "program/DatabaseSetup.h"
#include "program/ProgramState.h"
#include "shell/InitialiseWindow.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using DatabaseInitialiser::Groups;

namespace {

const QStringList& GroupedTables()
{
    // Built once on first call by flattening every group's tables in group order.
    static const QStringList tables = [] {
        QStringList all;
        for (const auto& group : Groups())
            all << group.tables;
        return all;
    }();
    return tables;
}

// Two rows in every grouped table; the event table also holds the ten keyed
// "Fern시리즈" rows of a new database and one row without a series.
void Fill(const std::shared_ptr<platform::Database>& db)
{
    // DEFAULT VALUES leaves every column at its default, so the two gtsjsz rows added here start
    // with no series.
    for (const QString& table : GroupedTables())
        for (int i = 0; i < 2; ++i)
            db->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    // Gives the newer of the two added event rows series '0', so exactly one added row keeps NULL.
    db->exec("UPDATE gtsjsz SET sblb = '0' WHERE sblb IS NULL AND id = (SELECT max(id) FROM gtsjsz)");
}

std::map<QString, int> Counts(const std::shared_ptr<platform::Database>& db)
{
    std::map<QString, int> counts;
    // Tables that do not exist are skipped, so the map holds only those present.
    for (const QString& table : GroupedTables() + QStringList{"gtsys", "gtlogin"})
        if (db->hasTable(table))
            counts[table] = db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    return counts;
}

int KeyedEvents(const std::shared_ptr<platform::Database>& db)
{
    return db->scalar("SELECT count(*) FROM gtsjsz WHERE sblb = 'Fern시리즈'").toInt();
}

QPushButton* Button(QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

// Each group empties exactly its own tables; the keyed events and the event
// row without a series stay.
TEST(Initialisation, EachGroupEmptiesItsOwnTables)
{
    // Each group runs against a fresh environment and database.
    for (size_t i = 0; i < Groups().size(); ++i) {
        SCOPED_TRACE(Groups()[i].box.toStdString());
        TestEnvironment env;
        auto db = env.open();
        Fill(db);
        const auto full = Counts(db);
        // The ten keyed rows plus the two Fill adds: 10 + 2 = 12.
        ASSERT_EQ(full.at("gtsjsz"), 12);
        std::vector<bool> ticked(Groups().size(), false);
        ticked[i] = true;
        DatabaseInitialiser::EmptyGroups(db, ticked);
        for (const auto& [table, count] : Counts(db)) {
            if (!Groups()[i].tables.contains(table))
                EXPECT_EQ(count, full.at(table)) << table.toStdString();
            else if (table == "gtsjsz")
                EXPECT_EQ(count, 11) << "the keyed events and the row without a series stay";
            else
                EXPECT_EQ(count, 0) << table.toStdString();
        }
        EXPECT_EQ(KeyedEvents(db), 10);
    }
}

TEST(Initialisation, SelectAllReachesTheHiddenBoxesAndEmptiesEverything)
{
    TestEnvironment env;
    Fill(env.open());
    InitialiseWindow window(nullptr);
    EXPECT_EQ(window.windowTitle(), "최기화");
    QPushButton* selectAll = Button(window, "Command3");
    EXPECT_EQ(selectAll->text(), "전부선택");
    // These boxes exist but are hidden; every other group box is visible.
    const QStringList hidden{"Check2", "Check3", "Check7", "Check11", "Check12"};
    for (const auto& group : Groups()) {
        auto* box = window.findChild<QCheckBox*>(group.box);
        ASSERT_TRUE(box) << group.box.toStdString();
        EXPECT_EQ(box->isHidden(), hidden.contains(group.box)) << group.box.toStdString();
    }
    // The display reader's two hidden boxes carry their captions all the same.
    EXPECT_EQ(window.findChild<QCheckBox*>("Check11")->text(), QStringLiteral("櫓匡샙옘뵙"));
    EXPECT_EQ(window.findChild<QCheckBox*>("Check12")->text(), QStringLiteral("櫓匡샙셕뺍"));

    // The click changes the button's caption and ticks every box, including the hidden ones.
    QTest::mouseClick(selectAll, Qt::LeftButton);
    EXPECT_EQ(selectAll->text(), "전부 취소");
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(Button(window, "Command1"), Qt::LeftButton);

    // First the confirmation, then the result notice. The confirmation is accepted here, as the
    // deletions show.
    ASSERT_EQ(env.messages().shown().size(), 2u);
    const auto& question = env.messages().shown()[0];
    EXPECT_EQ(question.text, "선택한 항목에 대하여 초기화 진행을 하시겠습니까?");
    EXPECT_EQ(question.title, "경고");
    EXPECT_EQ(question.buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(env.messages().texts()[1], "초기화 완성");
    auto db = env.open();
    // gtsys and gtlogin are still counted, and they keep rows.
    for (const auto& [table, count] : Counts(db)) {
        if (table == "gtsjsz")
            EXPECT_EQ(count, 11);
        else if (table == "gtsys" || table == "gtlogin")
            EXPECT_GT(count, 0);
        else
            EXPECT_EQ(count, 0) << table.toStdString();
    }
    EXPECT_EQ(KeyedEvents(db), 10);

    // A second click unticks every box and sets a caption that differs from the first one by a
    // space.
    QTest::mouseClick(selectAll, Qt::LeftButton);
    EXPECT_EQ(selectAll->text(), "전부 선택");
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked());
}

TEST(Initialisation, CancelledOrEmptyChoiceDeletesNothing)
{
    TestEnvironment env;
    Fill(env.open());
    const auto before = Counts(env.open());
    InitialiseWindow window(nullptr);
    window.findChild<QCheckBox*>("Check1")->setChecked(true);
    // Cancelling the confirmation must end the run after that single box.
    env.messages().setNextAnswer(platform::MsgAnswer::Cancel);
    QTest::mouseClick(Button(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(env.messages().shown().size(), 1u);

    window.findChild<QCheckBox*>("Check1")->setChecked(false);
    // With nothing ticked, the completion notice still appears, and the counts stay unchanged.
    QTest::mouseClick(Button(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(env.messages().texts().back(), "초기화 완성");
    EXPECT_EQ(Counts(env.open()), before);
}

TEST(Initialisation, AFailedDeletionRollsEverythingBack)
{
    TestEnvironment env;
    Fill(env.open());
    // A deletion the database refuses, late in the order (the window's
    // opening would add back a table that is missing).
    env.open()->exec("CREATE TRIGGER refused BEFORE DELETE ON gtjhkh BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const auto before = Counts(env.open());
    InitialiseWindow window(nullptr);
    // Ticks every group, so the run reaches the refused table.
    QTest::mouseClick(Button(window, "Command3"), Qt::LeftButton);
    QTest::mouseClick(Button(window, "Command1"), Qt::LeftButton);
    ASSERT_EQ(env.messages().shown().size(), 2u);
    // The last notice is not the completion text, and every count matches the state before the
    // run.
    EXPECT_NE(env.messages().texts()[1], "초기화 완성");
    EXPECT_EQ(Counts(env.open()), before);
}
