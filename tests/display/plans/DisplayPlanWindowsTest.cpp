/*
 * Tests the plans window, the plan and line dialogs and the details window through their widgets,
 * found by object name. WindowFixture replaces the program's window opener: each open records the
 * window name with the current HandOverText, builds the real dialog through Create, and runs the
 * scripted user for that name on it, instead of showing it modally. The destructor puts
 * WindowCatalog::OpenModal back. Tests that build a dialog directly set Program().HandOverText
 * first, because the dialog reads its mode from it when constructed. Nodes, Rows and Text turn the
 * tree, the grid and the boxes into strings to compare.
 */
#include "DisplayPlanFixture.h"

#include "display/plans/DisplayPlanDetailsWindow.h"
#include "display/plans/DisplayPlanDialog.h"
#include "display/plans/DisplayPlanLineDialog.h"
#include "display/plans/DisplayPlansWindow.h"
#include "program/WindowOpener.h"
#include "shell/WindowCatalog.h"

#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace displayplans;

namespace {

// The title expected on each notice message.
const QString NoticeTitle = QStringLiteral("瓊刻斤口");

// Maps the three window names to their dialog classes; any other name gives null, and the opener
// then runs no script.
std::unique_ptr<QDialog> Create(const QString& name, QWidget* parent)
{
    if (name == "FrmZwjJhszZj")
        return std::make_unique<DisplayPlanDialog>(parent);
    if (name == "FrmZwjJhszXl")
        return std::make_unique<DisplayPlanLineDialog>(parent);
    if (name == "FrmZwjJhszXx")
        return std::make_unique<DisplayPlanDetailsWindow>(parent);
    return nullptr;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a missing
// widget records a failure naming it and returns null.
template <class Widget>
Widget* Find(QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Click(QWidget& window, const char* button)
{
    QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
}

// Whether the dialog closed through its OK.
bool Accepted(QDialog& dialog)
{
    // result() becomes Accepted only through accept(); a dialog left open or rejected fails this.
    return dialog.result() == QDialog::Accepted;
}

// The dialogs open by name through the window opener; here each is made for real
// and the scripted user acts in it before it "closes".
struct WindowFixture : DisplayPlanFixture {
    // Entries such as "FrmZwjJhszXl add01" or "FrmZwjJhszXl modi<id>".
    QStringList opened; // window name and the HandOverText it found
    std::map<QString, std::function<void(QDialog&)>> user;

    WindowFixture()
    {
        program::OpenDatabase();
        program::SetWindowOpener([this](const QString& name, QWidget* parent) {
            opened << name + " " + program::Program().HandOverText;
            // The dialog is destroyed when this lambda ends, so the script must finish everything
            // it checks before returning.
            const auto dialog = Create(name, parent);
            // Checked with count so that operator[] does not insert an empty function for an
            // unscripted name, which would throw when called.
            if (dialog && user.count(name))
                user[name](*dialog);
        });
    }
    // The opener is global; putting the catalog's back keeps later tests from reaching a destroyed
    // fixture.
    ~WindowFixture() { program::SetWindowOpener(WindowCatalog::OpenModal); }
};

// The root's text, then each child as its UserRole key and its text. For example "01|10 야간순찰" is
// key "01|10", plan number and minutes joined by a bar.
QStringList Nodes(QWidget& window)
{
    QStringList nodes;
    const QTreeWidgetItem* root = Find<QTreeWidget>(window, "TreeView1")->topLevelItem(0);
    nodes << root->text(0);
    for (int i = 0; i < root->childCount(); ++i)
        nodes << root->child(i)->data(0, Qt::UserRole).toString() + " " + root->child(i)->text(0);
    return nodes;
}

// Clicks at the centre of the node's rectangle, so the selection goes through the tree's mouse
// handling just as a user's click would.
void ClickNode(QWidget& window, int child) // -1: the root
{
    auto* tree = Find<QTreeWidget>(window, "TreeView1");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* node = child < 0 ? root : root->child(child);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Each grid row as its number and its visible cells.
QStringList Rows(QWidget& window)
{
    // The row's header text comes first, from the header item or else from the model, then each
    // visible cell. The result is trimmed, so an empty row without a header number reads as "".
    auto* grid = Find<QTableWidget>(window, "MSHFlexGrid1");
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells{grid->verticalHeaderItem(r) ? grid->verticalHeaderItem(r)->text()
                                                      : grid->model()->headerData(r, Qt::Vertical).toString()};
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells.join(' ').trimmed();
    }
    return rows;
}

QString Text(QWidget& window, const char* box)
{
    return Find<QLineEdit>(window, box)->text();
}

} // namespace

// A plan is added with the proposed number, chosen in the tree, and given
// lines; a line is modified and the details get the plan and the line's route.
TEST(DisplayPlanWindow, PlansAndLinesThroughTheDialogs)
{
    WindowFixture f;
    f.Route("North");
    f.Route("South");
    f.Route("Other", program::Series::Gorse);
    DisplayPlansWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("셕뺍\uE047零"));
    EXPECT_EQ(Nodes(window), QStringList{"셕뺍밗잿"});
    // An empty plan list still shows one blank row.
    EXPECT_EQ(Rows(window), QStringList{""}) << "one empty row without a number";

    f.user["FrmZwjJhszZj"] = [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("藤속劤셕뺍"));
        EXPECT_EQ(Text(dialog, "Text1"), "01");
        Find<QLineEdit>(dialog, "Text2")->setText(QStringLiteral("야간순찰"));
        // Typing "1a0-5" leaves "10": letters and the dash are dropped, and the third digit does
        // not fit.
        QTest::keyClicks(Find<QLineEdit>(dialog, "Text3"), "1a0-5");
        EXPECT_EQ(Text(dialog, "Text3"), "10") << "digits only, at most two";
        Click(dialog, "Command1");
        EXPECT_TRUE(Accepted(dialog));
    };
    Click(window, "Command1");
    // The new plan's node carries key "01|10".
    EXPECT_EQ(Nodes(window), (QStringList{"셕뺍밗잿", "01|10 야간순찰"}));

    ClickNode(window, 0);
    EXPECT_EQ(QStringList({Text(window, "Text1"), Text(window, "Text2"), Text(window, "Text3")}),
              (QStringList{"01", "야간순찰", "10"}));
    f.user["FrmZwjJhszXl"] = [](QDialog& dialog) {
        EXPECT_EQ(Text(dialog, "Text1"), "01");
        auto* routes = Find<QComboBox>(dialog, "Combo1");
        // "Other" belongs to the other series and is not offered, leaving two routes.
        EXPECT_EQ(routes->count(), 2) << "the routes of the current series";
        EXPECT_EQ(routes->currentText(), "North");
        routes->setCurrentIndex(1);
        Find<QTimeEdit>(dialog, "DTPicker1")->setTime(QTime(22, 0));
        Find<QTimeEdit>(dialog, "DTPicker2")->setTime(QTime(6, 0));
        Click(dialog, "Command1");
    };
    // Command4 adds a line to the current plan, handing "add01".
    Click(window, "Command4");
    EXPECT_EQ(Rows(window), QStringList{"1 South 22:00:00 06:00:00"});

    f.user["FrmZwjJhszXl"] = [](QDialog& dialog) {
        EXPECT_EQ(Text(dialog, "Text1"), "01");
        EXPECT_EQ(Find<QComboBox>(dialog, "Combo1")->currentText(), "South");
        EXPECT_EQ(Find<QTimeEdit>(dialog, "DTPicker1")->time(), QTime(22, 0));
        Find<QComboBox>(dialog, "Combo1")->setCurrentIndex(0);
        Click(dialog, "Command1");
    };
    // Command5 modifies the line selected in the grid, handing "modi" with its id.
    Click(window, "Command5");
    EXPECT_EQ(Rows(window), QStringList{"1 North 22:00:00 06:00:00"});
    // Command7 opens the details with the plan number and the current line's route.
    Click(window, "Command7");

    // Only one line exists, so the first id is the one the modify handed over.
    const QString lineId = f.Column("SELECT id FROM gtjhxl").value(0);
    EXPECT_EQ(f.opened, (QStringList{"FrmZwjJhszZj add", "FrmZwjJhszXl add01", "FrmZwjJhszXl modi" + lineId,
                                     "FrmZwjJhszXx 01|North"}));
}

// Without a current plan the line and details buttons do nothing. Deleting a
// plan takes its lines and ends the current plan; a refused delete says so
// and keeps the plan with its lines.
TEST(DisplayPlanWindow, DeletingPlansAndLines)
{
    WindowFixture f;
    for (const char* number : {"01", "02", "03"}) {
        f.Plan(number, QStringLiteral("P%1").arg(number));
        f.Line(number, "A", "08:00:00", "09:00:00");
    }
    f.Line("03", "B", "10:00:00", "11:00:00");
    DisplayPlansWindow window;
    window.show();
    // With no current plan, none of these buttons opens a dialog or changes a line, and neither
    // does a click on the root.
    for (const char* button : {"Command2", "Command3", "Command4", "Command5", "Command6", "Command7"})
        Click(window, button);
    ClickNode(window, -1);
    for (const char* button : {"Command2", "Command3", "Command4", "Command5", "Command7"})
        Click(window, button);
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtjhxl").toInt(), 4);

    // Child 1 is plan "02", which has one line.
    ClickNode(window, 1);
    EXPECT_EQ(Rows(window), QStringList{"1 A 08:00:00 09:00:00"});
    // Command3 deletes plan "02" and its line; the tree loses its node and the grid falls back to
    // one blank row.
    Click(window, "Command3");
    EXPECT_EQ(Nodes(window), (QStringList{"셕뺍밗잿", "01|10 P01", "03|10 P03"}));
    EXPECT_EQ(Rows(window), QStringList{""});
    EXPECT_EQ(f.Column("SELECT bh FROM gtjhxl ORDER BY id"), (QStringList{"01", "03", "03"}));
    Click(window, "Command4");
    EXPECT_TRUE(f.opened.isEmpty()) << "no current plan after the delete";

    ClickNode(window, 1);
    // Deleting plan "03" now fails on its lines, so the plan and both of its lines must still
    // show.
    f.db->exec("CREATE TRIGGER refuse BEFORE DELETE ON gtjhxl BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Click(window, "Command3");
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    EXPECT_EQ(f.env.messages().shown()[0].title, NoticeTitle);
    EXPECT_EQ(Nodes(window), (QStringList{"셕뺍밗잿", "01|10 P01", "03|10 P03"}));
    EXPECT_EQ(Rows(window), (QStringList{"1 A 08:00:00 09:00:00", "2 B 10:00:00 11:00:00"}));

    f.db->exec("DROP TRIGGER refuse");
    // Clicks row 1, line B, to make it the current line for Command6.
    QTest::mouseClick(Find<QTableWidget>(window, "MSHFlexGrid1")->viewport(), Qt::LeftButton, {},
                      Find<QTableWidget>(window, "MSHFlexGrid1")->visualItemRect(
                          Find<QTableWidget>(window, "MSHFlexGrid1")->item(1, 0)).center());
    Click(window, "Command6");
    EXPECT_EQ(Rows(window), QStringList{"1 A 08:00:00 09:00:00"}) << "the clicked line goes";
}

// New minutes change the node's key: the node is not selected again and the
// boxes keep the old minutes, while the grid goes on listing the plan's lines.
TEST(DisplayPlanWindow, ChangedMinutesLeaveTheNodeUnselected)
{
    WindowFixture f;
    f.Plan("01", "Day");
    f.Plan("02", "Night");
    f.Line("02", "A", "20:00:00");
    DisplayPlansWindow window;
    window.show();
    ClickNode(window, 1);
    f.user["FrmZwjJhszZj"] = [](QDialog& dialog) {
        EXPECT_EQ(Text(dialog, "Text1"), "02");
        EXPECT_EQ(Text(dialog, "Text2"), "Night");
        Find<QLineEdit>(dialog, "Text3")->setText("15");
        Click(dialog, "Command1");
    };
    // Command2 modifies the current plan, handing "modi02".
    Click(window, "Command2");
    EXPECT_EQ(f.opened, QStringList{"FrmZwjJhszZj modi02"});
    EXPECT_EQ(Nodes(window), (QStringList{"셕뺍밗잿", "01|10 Day", "02|15 Night"}));
    EXPECT_TRUE(Find<QTreeWidget>(window, "TreeView1")->selectedItems().isEmpty());
    // The node was not selected again, so the boxes still show the old minutes.
    EXPECT_EQ(Text(window, "Text3"), "10");
    EXPECT_EQ(Rows(window), QStringList{"1 A 20:00:00 23:59:00"});

    f.user["FrmZwjJhszZj"] = [](QDialog& dialog) {
        Find<QLineEdit>(dialog, "Text2")->setText("Night2");
        Click(dialog, "Command1");
    };
    // A click selects the node again, so its key is "02|15" before the rename.
    ClickNode(window, 1);
    Click(window, "Command2");
    EXPECT_EQ(Find<QTreeWidget>(window, "TreeView1")->selectedItems().value(0)->text(0), "Night2")
        << "the same key: selected again";
    EXPECT_EQ(Text(window, "Text2"), "Night") << "not a click: the boxes stay";
}

// The plan dialog refuses too long or empty entries, a write the database
// refuses and an add without a free number, each with a message, and keeps
// what was typed.
TEST(DisplayPlanDialog, RefusalsKeepTheDialogOpen)
{
    DisplayPlanFixture f;
    program::OpenDatabase();
    struct Case {
        const char* name;
        const char* minutes;
        QString message;
    };
    const Case cases[] = {
        {"가나다라마", "5", QStringLiteral("慤숭츰냔꼇콘낚법4몸볶俚샀8몸俚륜！")},
        {"  ", "5", QStringLiteral("慤숭츰냔뵨瓊刻珂쇌꼇콘槨왕！")},
        {"가나", "", QStringLiteral("慤숭츰냔뵨瓊刻珂쇌꼇콘槨왕！")},
    };
    // Add mode, so each dialog proposes a free number and inserts on OK.
    program::Program().HandOverText = "add";
    for (const Case& c : cases) {
        DisplayPlanDialog dialog;
        Find<QLineEdit>(dialog, "Text2")->setText(QString::fromUtf8(c.name));
        Find<QLineEdit>(dialog, "Text3")->setText(QString::fromUtf8(c.minutes));
        // Cleared per case so that each case sees only its own message.
        f.env.messages().clear();
        Click(dialog, "Command1");
        ASSERT_EQ(f.env.messages().shown().size(), 1u);
        EXPECT_EQ(f.env.messages().shown()[0].text, c.message);
        EXPECT_EQ(f.env.messages().shown()[0].title, NoticeTitle);
        EXPECT_FALSE(Accepted(dialog));
        EXPECT_EQ(Text(dialog, "Text2"), QString::fromUtf8(c.name));
    }

    // Every plan insert now fails, so a valid entry is refused by the database.
    f.db->exec("CREATE TRIGGER refuse BEFORE INSERT ON gtjhsz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    DisplayPlanDialog refused;
    Find<QLineEdit>(refused, "Text2")->setText("Gate");
    Find<QLineEdit>(refused, "Text3")->setText("5");
    f.env.messages().clear();
    Click(refused, "Command1");
    EXPECT_EQ(f.env.messages().texts(), QStringList{"계획을 저장하지 못했습니다."});
    EXPECT_FALSE(Accepted(refused));
    EXPECT_EQ(Text(refused, "Text2"), "Gate");
    f.db->exec("DROP TRIGGER refuse");

    // Plans "01" to "99" fill every number the dialog can hand out.
    for (int n = 1; n <= 99; ++n)
        f.Plan(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), "P");
    DisplayPlanDialog full;
    EXPECT_EQ(Text(full, "Text1"), "");
    // The note tells the same limit as the numbers handed out.
    EXPECT_EQ(Find<QLabel>(full, "Note")->text(), QStringLiteral("瓊刻：셕뺍긍뵀怜豚冀1돕99"));
    Find<QLineEdit>(full, "Text2")->setText("Gate");
    Find<QLineEdit>(full, "Text3")->setText("5");
    f.env.messages().clear();
    // The add is refused with its own message; the count of plans stays 99.
    Click(full, "Command1");
    EXPECT_EQ(f.env.messages().texts(),
              QStringList{"계획번호 01부터 99까지 모두 쓰고 있어 계획을 더 추가할 수 없습니다."});
    EXPECT_FALSE(Accepted(full));
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtjhsz").toInt(), 99);
}

// The line dialog loads a line to modify, refuses OK without a route (a line
// whose route is not of this series opens with none) and a refused write,
// and stores the pickers' times as shown.
TEST(DisplayPlanLineDialog, LoadsTheLineAndRefusesWithoutARoute)
{
    DisplayPlanFixture f;
    program::OpenDatabase();
    f.Route("North");
    f.Route("Other", program::Series::Gorse);
    // A line of plan "04" whose route belongs to the other series.
    const qint64 elsewhere = f.Line("04", "Other", "07:15:00", "08:00:00");

    program::Program().HandOverText = QStringLiteral("modi%1").arg(elsewhere);
    DisplayPlanLineDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("藤속窟쨌"));
    EXPECT_EQ(Text(dialog, "Text1"), "04");
    // The stored route is not among this series' routes, so nothing is selected, while the times
    // still load.
    EXPECT_EQ(Find<QComboBox>(dialog, "Combo1")->currentIndex(), -1);
    EXPECT_EQ(Find<QTimeEdit>(dialog, "DTPicker1")->time(), QTime(7, 15));
    // OK without a route is refused, and the stored row keeps "Other".
    Click(dialog, "Command1");
    EXPECT_EQ(f.env.messages().texts(), QStringList{"노선을 선택하세요."});
    EXPECT_FALSE(Accepted(dialog));
    EXPECT_EQ(f.Column("SELECT xlmc FROM gtjhxl"), QStringList{"Other"});

    // Every line update now fails.
    f.db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON gtjhxl BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Find<QComboBox>(dialog, "Combo1")->setCurrentIndex(0);
    f.env.messages().clear();
    Click(dialog, "Command1");
    EXPECT_EQ(f.env.messages().texts(), QStringList{"노선을 저장하지 못했습니다."});
    EXPECT_FALSE(Accepted(dialog));
    EXPECT_EQ(Find<QComboBox>(dialog, "Combo1")->currentText(), "North");

    // Add mode for plan "04": the first route is preselected and the pickers start at 00:00:00 and
    // 23:59:00, which is what a plain OK stores.
    program::Program().HandOverText = "add04";
    DisplayPlanLineDialog add;
    Click(add, "Command1");
    EXPECT_TRUE(Accepted(add));
    EXPECT_EQ(f.Column("SELECT bh || ' ' || xlmc || ' ' || kssj || ' ' || jssj FROM gtjhxl WHERE id <> ?", {elsewhere}),
              QStringList{"04 North 00:00:00 23:59:00"});
}

// The details list every stop with its due time, numbered; runs of one
// route share one cell, and the rows of the handed route are marked.
TEST(DisplayPlanDetails, MarksAndMergesTheHandedRoute)
{
    DisplayPlanFixture f;
    program::OpenDatabase();
    f.Line("01", "North", "23:50:00");
    f.Line("01", "South", "06:00:00");
    f.Line("01", "North", "12:00:00");
    for (int i = 1; i <= 3; ++i)
        f.Stop("North", QStringLiteral("N%1").arg(i), 8, i);
    f.Stop("South", "S1", 8, 1);

    // The background of rows whose route is the handed one.
    const QColor marked(0x80, 0x80, 0xFF);
    program::Program().HandOverText = "01|North";
    DisplayPlanDetailsWindow details;
    EXPECT_EQ(details.windowTitle(), QStringLiteral("셕뺍圈玖斤口"));
    EXPECT_EQ(Rows(details), (QStringList{"1 North N1 23:50:00 1", "2 North N2 23:58:00 2", "3 North N3 00:06:00 3",
                                          "4 South S1 06:00:00 1", "5 North N1 12:00:00 1", "6 North N2 12:08:00 2",
                                          "7 North N3 12:16:00 3"}));
    auto* grid = Find<QTableWidget>(details, "MSHFlexGrid1");
    // The route cell spans each run of one route: rows 0 to 2 are North, row 3 South alone, rows 4
    // to 6 North.
    EXPECT_EQ(grid->rowSpan(0, 0), 3);
    EXPECT_EQ(grid->rowSpan(3, 0), 1);
    EXPECT_EQ(grid->rowSpan(4, 0), 3);
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(grid->item(row, column)->background().color() == marked, row != 3) << row << "," << column;

    // An empty route after the bar marks no row.
    program::Program().HandOverText = "01|";
    DisplayPlanDetailsWindow unmarked;
    auto* plain = Find<QTableWidget>(unmarked, "MSHFlexGrid1");
    for (int row = 0; row < plain->rowCount(); ++row)
        EXPECT_NE(plain->item(row, 0)->background().color(), marked);

    // Plan "02" has no lines, which gives one blank row that is still numbered.
    program::Program().HandOverText = "02|North";
    DisplayPlanDetailsWindow empty;
    EXPECT_EQ(Rows(empty), QStringList{"1"}) << "one empty row, numbered 1";
}

// Texts with compatibility ideographs, private-use characters or wide
// blanks keep those exact code points.
TEST(DisplayPlanWindow, OddCodePointsOfTheCaptionsStay)
{
    DisplayPlanFixture f;
    program::OpenDatabase();
    program::Program().HandOverText = "add";
    DisplayPlansWindow window;
    DisplayPlanDialog plan;
    DisplayPlanLineDialog line;
    struct Case {
        QWidget* window;
        const char* button;
        QString caption;
    };
    // Escaped so the exact code points are compared, whatever the source encoding; the inner
    // blanks, including the ideographic space, are part of each caption.
    const Case cases[] = {
        {&window, "Command3", QStringLiteral("\uE01D \uB1DC")},
        {&window, "Command6", QStringLiteral("\uE01D  \uB1DC")},
        {&plan, "Command2", QStringLiteral("\uD624 \uF906")},
        {&line, "Command1", QStringLiteral("\uD685\u3000\uB54D")},
        {&line, "Command2", QStringLiteral("\uD624\u3000\uF906")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find<QPushButton>(*c.window, c.button)->text(), c.caption) << c.button;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("\uC155\uBE8D\uE047\u96F6"));
}
