/*
 * Tests the personnel functions, the personnel window, the add dialog and the two list reports
 * against a fresh DisplayListFixture database per test. Each test seeds gtnhry rows, drives a
 * function or the widgets, then reads the table back through Persons or reads the grid model. A
 * refusal is simulated with f.Refuse, which makes the database raise on that statement; a later
 * test step drops the resulting trigger, refuse_gtnhry_DELETE, to let deletes through again. The
 * report preview hook and desktop opener are global, so the test that sets them also clears them
 * at its end.
 */
#include "DisplayListFixture.h"

#include "display/plans/DisplayEvents.h"
#include "display/plans/DisplayListReports.h"
#include "display/plans/DisplayPersonDialog.h"
#include "display/plans/DisplayPersonnel.h"
#include "display/plans/DisplayPersonnelWindow.h"
#include "platform/Desktop.h"
#include "platform/GridView.h"
#include "platform/ReportPrinter.h"
#include "support/PdfText.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace displayplans;

namespace {

// The series the tests write and read by default; rows stored under another sblb value stay out of
// Persons unless it is asked for that series.
const QString Thorn = program::Series::Thorn;
// The code page the name limit is measured in; in the cases below each Hangul syllable takes two
// bytes and each ASCII letter one.
const platform::CodePage Korean(QStringLiteral("CP949"));

// Returns one series' rows in id order, which is insertion order, each as "bh|ry|lxdh|txdz"; a
// column left NULL reads as empty text, so a row seeded with only bh and ry shows as "0001|a||".
QStringList Persons(platform::Database& db, const QString& series = Thorn)
{
    QStringList rows;
    platform::Statement st = db.prepare("SELECT bh, ry, lxdh, txdz FROM gtnhry WHERE sblb = ? ORDER BY id");
    st.bind(1, series);
    while (st.step())
        rows << QStringList{st.text(0), st.text(1), st.text(2), st.text(3)}.join('|');
    return rows;
}

} // namespace

// The typed text is trimmed, then left-padded with zeros to four characters: " 345 " gives "0345",
// and an empty box gives "0000".
TEST(DisplayPersonnel, NumberBoxIsPaddedToFourDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"7", "0007"}, {"", "0000"}, {"12", "0012"}, {" 345 ", "0345"}, {"9999", "9999"}};
    for (const auto& [typed, padded] : cases)
        EXPECT_EQ(PadPersonNumber(typed), QString(padded)) << typed;
}

// The name is measured trimmed in code-page bytes: a Hangul syllable counts
// two. An empty name takes the number; a name of blanks is stored empty.
TEST(DisplayPersonnel, AddChecksTheNameAndKeepsNumbersUniqueInTheSeries)
{
    DisplayListFixture f;
    struct Case {
        const char* number;
        const char* name;
        PersonAddOutcome outcome;
        const char* stored; // the name stored, for an added person
    };
    // Refused cases store nothing, so "0003" can be tried three times and still be free. The last
    // case reuses "0001" from the first and gets NumberTaken although its name is new.
    const Case cases[] = {
        {"0001", "김철수영", PersonAddOutcome::Added, "김철수영"},        // 8 bytes
        {"0002", " abcdefgh ", PersonAddOutcome::Added, "abcdefgh"},      // 8 bytes once trimmed
        {"0003", "김철수영희", PersonAddOutcome::NameTooLong, nullptr},    // 10 bytes
        {"0003", "abcdefghi", PersonAddOutcome::NameTooLong, nullptr},
        {"0003", "김a철수영", PersonAddOutcome::NameTooLong, nullptr},    // 9 bytes
        {"0012", "", PersonAddOutcome::Added, "0012"},
        {"0013", "   ", PersonAddOutcome::Added, ""},
        {"0014", "김철수영", PersonAddOutcome::Added, "김철수영"},        // names may repeat
        {"0001", "다른사람", PersonAddOutcome::NumberTaken, nullptr},
    };
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number + std::string(" ") + c.name);
        // Contact and address carry blanks on both sides; the expected rows hold "010" and "동관",
        // so both are stored trimmed.
        const PersonEntry entry{c.number, QString::fromUtf8(c.name), " 010 ", " 동관 "};
        EXPECT_EQ(AddPerson(f.db, Thorn, entry, Korean), c.outcome);
        // Only added persons go into the expected list, in the order they were added.
        if (c.stored)
            expected << QStringLiteral("%1|%2|010|동관").arg(c.number, QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(Persons(*f.db), expected);
    // The same number in another series is a different person; nh stays empty.
    EXPECT_EQ(AddPerson(f.db, "Gorse시리즈", {"0001", "박", "", ""}, Korean), PersonAddOutcome::Added);
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtnhry WHERE nh IS NOT NULL AND nh <> ''").toInt(), 0);

    // With inserts made to fail, AddPerson reports Refused instead of letting the database error
    // escape the test.
    f.Refuse("gtnhry", "INSERT");
    EXPECT_EQ(AddPerson(f.db, Thorn, {"0020", "이", "", ""}, Korean), PersonAddOutcome::Refused);
}

TEST(DisplayPersonnel, DeletesLeaveOtherNumbersAndSeriesAlone)
{
    DisplayListFixture f;
    // Three persons of the default series and one of the other series that shares number "0001",
    // so the deletes below can be shown to leave the other series alone.
    f.db->exec("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0001', 'a', ?), ('0002', 'b', ?), ('0003', 'c', ?),"
               " ('0001', 'x', 'Gorse시리즈')", {Thorn, Thorn, Thorn});
    // Deleting by id removes only row "0002"; the remaining order is unchanged.
    const QVariant second = f.db->scalar("SELECT id FROM gtnhry WHERE bh = '0002'");
    EXPECT_TRUE(DeletePerson(f.db, second));
    EXPECT_EQ(Persons(*f.db), (QStringList{"0001|a||", "0003|c||"}));
    EXPECT_TRUE(DeletePerson(f.db, QVariant())); // an empty list

    f.Refuse("gtnhry", "DELETE");
    // DeleteSeriesPersons reports the refused delete as false rather than throwing.
    EXPECT_FALSE(DeleteSeriesPersons(f.db, Thorn));
    f.db->exec("DROP TRIGGER refuse_gtnhry_DELETE");
    EXPECT_TRUE(DeleteSeriesPersons(f.db, Thorn));
    EXPECT_TRUE(Persons(*f.db).isEmpty());
    EXPECT_EQ(Persons(*f.db, "Gorse시리즈"), QStringList{"0001|x||"});
}

// The grid shows only the default series, in insertion order: "0009" comes before "0003", so the
// rows are not sorted by number.
TEST(DisplayPersonnelWindow, ShowsTheSeriesInTheOrderAddedAndWritesEditedCells)
{
    DisplayListFixture f;
    f.db->exec("INSERT INTO gtnhry (bh, ry, lxdh, txdz, sblb) VALUES ('0009', '김', '', '', ?), ('0003', '이', '', '', ?),"
               " ('0001', '박', '', '', 'Gorse시리즈')", {Thorn, Thorn});
    DisplayPersonnelWindow w;
    w.show();
    // Compared code point by code point, including the private-use character.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("훙逃객큐\uE047零"));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    QStringList captions;
    // The six toolbar actions in order; the last caption's inner blanks are part of the expected
    // text.
    for (QAction* action : w.findChild<QToolBar*>("Toolbar1")->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"藤속훙逃", "\uE01D뇜寧係", "\uE01D뇜홍꼬", "댔丹鑒앴", "Excel돔놔", "럿  쀼   "}));

    auto& grid = *w.findChild<platform::GridView*>("DataGrid1");
    auto& model = *grid.model();
    EXPECT_EQ(DisplayListFixture::Headers(model), (QStringList{"긍뵀", "훙逃", "젬溝렘駕", "繫祇뒈囹", "id"}));
    // Column 4 holds the row id; it is hidden but is what currentId reads.
    EXPECT_TRUE(grid.isColumnHidden(4));
    EXPECT_EQ(DisplayListFixture::Column(model, 0), (QStringList{"0009", "0003"}));
    // The number column cannot be edited in place, while the name column below can.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // With no click yet, the current row is the first row, so currentId is the id of "0009".
    EXPECT_EQ(w.currentId(), f.db->scalar("SELECT id FROM gtnhry WHERE bh = '0009'"));

    // Stored as typed: no byte limit, no trimming in the grid.
    grid.setFocus();
    // Moving the current index to row 1 moves currentId to that row's id, before any edit.
    grid.setCurrentIndex(model.index(1, 1));
    EXPECT_EQ(w.currentId(), f.db->scalar("SELECT id FROM gtnhry WHERE bh = '0003'"));
    grid.edit(grid.currentIndex());
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral(" 아주긴이름입니다 "));
    // Leaving the editor with Tab ends the edit, and that is when the value reaches gtnhry.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(f.db->scalar("SELECT ry FROM gtnhry WHERE bh = '0003'").toString(), QStringLiteral(" 아주긴이름입니다 "));
}

// The dialog pads the number, adds one person after another, and tells each
// refusal with its own text and title.
TEST(DisplayPersonnelWindow, AddDialogAddsPersonsAndTellsRefusals)
{
    DisplayListFixture f;
    // Number "0005" is taken from the start, so the second add below hits NumberTaken.
    f.db->exec("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0005', '김', ?)", {Thorn});
    DisplayPersonDialog d;
    d.show();
    d.activateWindow();
    // Focus changes reach the boxes only once the dialog is the active window; without this wait,
    // leaving the number box might never pad it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("藤속훙逃"));
    auto* number = d.findChild<QLineEdit*>("Text1");
    auto* name = d.findChild<QLineEdit*>("Text2");
    auto* contact = d.findChild<QLineEdit*>("Text3");
    auto* address = d.findChild<QLineEdit*>("Text4");
    auto* add = d.findChild<QPushButton*>("Command1");
    EXPECT_EQ(add->text(), QStringLiteral("藤 속"));
    EXPECT_EQ(d.findChild<QPushButton*>("Command2")->text(), QStringLiteral("혤 \uF906"));

    // Letters are dropped; leaving the box pads what is left.
    number->setFocus();
    QTest::keyClicks(number, "a7b");
    EXPECT_EQ(number->text(), QStringLiteral("7"));
    name->setFocus();
    EXPECT_EQ(number->text(), QStringLiteral("0007"));
    contact->setText("010");
    address->setText("동관");
    QTest::mouseClick(add, Qt::LeftButton);
    // The name box was left empty, so the stored name is the padded number, as AddPerson does.
    EXPECT_EQ(Persons(*f.db), (QStringList{"0005|김||", "0007|0007|010|동관"}));
    // After a successful add all four boxes are cleared, ready for the next person.
    for (QLineEdit* box : {number, name, contact, address})
        EXPECT_TRUE(box->text().isEmpty());

    auto& messages = f.env.messages();
    // Ten code-page bytes: over the eight-byte limit.
    name->setText("김철수영희");
    number->setText("1");
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().back().text, QStringLiteral("훙逃츰냔꼇콘낚법4몸볶俚샀8몸俚륜！"));
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("瓊刻斤口"));
    // The add pads the number even though focus never left its box.
    EXPECT_EQ(number->text(), QStringLiteral("0001"));
    EXPECT_EQ(name->text(), QStringLiteral("김철수영희"));

    // "5" pads to "0005", the seeded person's number.
    number->setText("5");
    name->setText("이");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(messages.shown().back().text, QStringLiteral("\uF93D쒔닸瞳맡훙逃긍뵀！"));
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("堂헙瓊刻"));
    // After NumberTaken the name box is emptied, unlike after NameTooLong above.
    EXPECT_TRUE(name->text().isEmpty());

    // A refused insert is told, and the boxes keep what was typed.
    f.Refuse("gtnhry", "INSERT");
    number->setText("0020");
    name->setText("박");
    QTest::mouseClick(add, Qt::LeftButton);
    // Third message: the name error, the number error, then this warning for the refused insert.
    EXPECT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown().back().icon, platform::MsgIcon::Warning);
    EXPECT_EQ(number->text(), QStringLiteral("0020"));
    EXPECT_EQ(name->text(), QStringLiteral("박"));
}

TEST(DisplayPersonnelWindow, DeletesAskFirstAndTellARefusal)
{
    DisplayListFixture f;
    f.db->exec("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0001', 'a', ?), ('0002', 'b', ?), ('0001', 'x', 'Gorse시리즈')",
               {Thorn, Thorn});
    DisplayPersonnelWindow w;
    w.show();
    auto& grid = *w.findChild<platform::GridView*>("DataGrid1");
    auto& messages = f.env.messages();
    // Row 1 is "0002" of the default series.
    grid.setCurrentIndex(grid.model()->index(1, 1));

    // The scripted answer No leaves both rows in place; the question is still recorded.
    messages.setNextAnswer(platform::MsgAnswer::No);
    QTest::mouseClick(w.findChild<QToolButton*>("b"), Qt::LeftButton);
    const platform::MessageRequest question = messages.shown().back();
    EXPECT_EQ(question.text, QStringLiteral("퀭횅땍\uF92B\uE01D뇜맡션쩌척？"));
    EXPECT_EQ(question.title, QStringLiteral("瓊刻"));
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, platform::MsgAnswer::No);
    EXPECT_EQ(Persons(*f.db).size(), 2);

    // Row 1 is selected again before the second click; after it the series has only "0001" left.
    grid.setCurrentIndex(grid.model()->index(1, 1));
    messages.setNextAnswer(platform::MsgAnswer::Yes);
    QTest::mouseClick(w.findChild<QToolButton*>("b"), Qt::LeftButton);
    EXPECT_EQ(DisplayListFixture::Column(*grid.model(), 0), QStringList{"0001"});

    f.Refuse("gtnhry", "DELETE");
    messages.setNextAnswer(platform::MsgAnswer::Yes);
    // Button "d" asks about the whole series. Messages so far are the two questions for "b", then
    // this one at index 2, then the warning for the refused delete.
    QTest::mouseClick(w.findChild<QToolButton*>("d"), Qt::LeftButton);
    EXPECT_EQ(messages.shown().at(2).text, QStringLiteral("퀭횅땍\uF92B\uE01D뇜척？"));
    EXPECT_EQ(messages.shown().back().icon, platform::MsgIcon::Warning);
    EXPECT_EQ(DisplayListFixture::Column(*grid.model(), 0), QStringList{"0001"});

    f.db->exec("DROP TRIGGER refuse_gtnhry_DELETE");
    messages.setNextAnswer(platform::MsgAnswer::Yes);
    QTest::mouseClick(w.findChild<QToolButton*>("d"), Qt::LeftButton);
    // Only the default series is emptied; the other series' person remains.
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(Persons(*f.db, "Gorse시리즈").size(), 1);
}

// Add, print and export first write a cell still being edited; the list
// shows what the dialog added as soon as it closes.
TEST(DisplayPersonnelWindow, AddPrintAndExportWriteThePendingEditFirst)
{
    DisplayListFixture f;
    f.db->exec("INSERT INTO gtnhry (bh, ry, lxdh, txdz, sblb) VALUES ('0001', '김', '010', '동관', ?)", {Thorn});
    platform::QueryRows printed;
    QString layout;
    // Captures the layout and rows handed to the preview instead of showing it.
    platform::SetReportPreviewHook([&](QWidget*, const platform::ReportLayout& l, const platform::QueryRows& rows) {
        layout = l.name;
        printed = rows;
    });
    QStringList opened;
    // Records each path instead of opening it, and reports success.
    platform::SetDesktopOpener([&](const QString& path) {
        opened << path;
        return true;
    });

    DisplayPersonnelWindow w;
    w.show();
    auto& grid = *w.findChild<platform::GridView*>("DataGrid1");
    // Leaves an open editor on row 0's name with text not yet written; the button clicks below
    // must commit it themselves.
    const auto typeName = [&](const QString& text) {
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 1));
        grid.edit(grid.currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    };

    typeName("이");
    QTest::mouseClick(w.findChild<QToolButton*>("e"), Qt::LeftButton);
    EXPECT_EQ(layout, QStringLiteral("DReZwjRenyuan"));
    EXPECT_EQ(printed.columns, (QStringList{"긍뵀", "훙逃", "젬溝렘駕", "繫祇뒈囹"}));
    ASSERT_EQ(printed.rows.size(), 1u);
    // The printed row already carries "이", so the pending edit was written before the query ran.
    EXPECT_EQ(printed.rows[0], (QVariantList{"0001", "이", "010", "동관"}));

    typeName("박");
    QTest::mouseClick(w.findChild<QToolButton*>("f"), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    // The export wrote "박" to the table before exporting.
    EXPECT_EQ(Persons(*f.db), QStringList{"0001|박|010|동관"});

    typeName("최");
    // Scripts the add dialog when it opens modally: number "0002" with an empty name is added, so
    // the stored name is the number, then Command2 closes the dialog.
    DisplayListFixture::WhenModal([](QDialog& d) {
        d.findChild<QLineEdit*>("Text1")->setText("0002");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(w.findChild<QToolButton*>("a"), Qt::LeftButton);
    EXPECT_EQ(Persons(*f.db), (QStringList{"0001|최|010|동관", "0002|0002||"}));
    EXPECT_EQ(DisplayListFixture::Column(*grid.model(), 0), (QStringList{"0001", "0002"}));

    f.db->exec("DELETE FROM gtnhry");
    // With no rows left the export opens nothing and shows one message instead.
    QTest::mouseClick(w.findChild<QToolButton*>("f"), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(f.env.messages().texts(), QStringList{"기록없음!"});
    // Both hooks are global; clearing them keeps later tests on the real preview and opener.
    platform::SetReportPreviewHook({});
    platform::SetDesktopOpener({});
}

TEST(DisplayListReports, PrintTheListsTitlesHeadingsAndValues)
{
    DisplayListFixture f;
    f.db->exec("INSERT INTO gtnhry (bh, ry, lxdh, txdz, sblb) VALUES ('0007', '김철수', '010-1234', '동관', ?)", {Thorn});
    f.db->exec("INSERT INTO gtsjsz (bh, sj, sblb) VALUES ('001', '창문파손', ?)", {Thorn});
    struct Case {
        const platform::ReportLayout& layout;
        platform::SqlQuery query;
        QStringList texts;
    };
    // Each case pairs a layout with the query that feeds it; the texts are titles, headings and
    // the seeded values expected in the PDF.
    const Case cases[] = {
        {DisplayPersonnelReport(), PersonPrintQuery(Thorn),
         {"巡检管理系统人员信息一览表", "报表日期：", "编号", "人员", "联系方式", "通讯地址", "0007", "김철수", "010-1234", "동관"}},
        {DisplayEventsReport(), EventPrintQuery(Thorn),
         {"사건 기록정보", "일자: ", "담당자", "중간관리자", "총 책임자", "编号", "事件名称", "001", "창문파손"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name.toStdString());
        const auto rows = platform::ReadAll(f.db, c.query);
        // An empty result means every column the layout prints is among the query's columns.
        EXPECT_TRUE(platform::MissingReportColumns(c.layout, rows.columns).isEmpty());
        const QString pdf = dir.filePath(c.layout.name + ".pdf");
        ASSERT_TRUE(platform::WriteReportPdf(c.layout, rows, pdf));
        // The PDF is read back as text, and each expected text must appear somewhere in it.
        const QString text = PdfText(pdf);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}
