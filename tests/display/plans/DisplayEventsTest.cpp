/*
 * Exercises the event list of one series in table gtsjsz. It covers the helpers that pad event
 * numbers and that build and parse the text handed to the event dialog. It also covers the
 * database calls that add, rename and delete events, and DisplayEventsWindow with its dialog
 * driven by mouse clicks. The dialogs are modal, so WhenModal schedules the dialog's actions
 * before the click that opens it. Message boxes are read back from the test environment instead of
 * being shown.
 */
#include "DisplayListFixture.h"

#include "display/plans/DisplayEventDialog.h"
#include "display/plans/DisplayEvents.h"
#include "display/plans/DisplayEventsWindow.h"
#include "display/plans/EventDialogMode.h"
#include "platform/ReportPrinter.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace displayplans;

namespace {

const QString Thorn = program::Series::Thorn;
const platform::CodePage Korean(QStringLiteral("CP949"));

// Rows of one series as number|name, ordered by id, so after a delete the later rows keep their
// places and show their new numbers.
QStringList Events(platform::Database& db, const QString& series = Thorn)
{
    QStringList rows;
    platform::Statement st = db.prepare("SELECT bh, sj FROM gtsjsz WHERE sblb = ? ORDER BY id");
    st.bind(1, series);
    while (st.step())
        rows << st.text(0) + '|' + st.text(1);
    return rows;
}

// Inserts events 001 to count, named e1, e2 and so on, resetting the one statement before each
// binding; a count of 0 inserts nothing.
void InsertEvents(platform::Database& db, int count, const QString& series = Thorn)
{
    platform::Statement st = db.prepare("INSERT INTO gtsjsz (bh, sj, sblb) VALUES (?, ?, ?)");
    for (int n = 1; n <= count; ++n) {
        st.reset();
        st.bindAll({PadNumber3(QString::number(n)), QStringLiteral("e%1").arg(n), series});
        st.exec();
    }
}

// A cell without an item reads as an empty string, so a blank row still shows up in the list.
QStringList GridColumn(const QTableWidget& grid, int column)
{
    QStringList values;
    for (int r = 0; r < grid.rowCount(); ++r)
        values << (grid.item(r, column) ? grid.item(r, column)->text() : QString());
    return values;
}

} // namespace

TEST(DisplayEvents, NumbersArePaddedToThreeDigitsUpTo999)
{
    // Text is trimmed before padding; empty text pads to 000, and a number past three digits gives
    // an empty result.
    const std::pair<const char*, const char*> pads[] = {{"", "000"}, {"7", "007"}, {" 42 ", "042"}, {"999", "999"}, {"1000", ""}};
    for (const auto& [text, padded] : pads)
        EXPECT_EQ(PadNumber3(text), QString(padded)) << text;
    // From a count, the next number is padded: 0 gives 001 and 998 gives 999, while 999 gives an
    // empty string because no three-digit number is left.
    EXPECT_EQ(NextEventNumber(0), QStringLiteral("001"));
    EXPECT_EQ(NextEventNumber(998), QStringLiteral("999"));
    EXPECT_EQ(NextEventNumber(999), QString());
}

TEST(DisplayEvents, ModeTextsAreParsedAndCheckedAsTheListWritesThem)
{
    using Kind = EventDialogMode::Kind;
    struct Case {
        QString text;
        Kind kind;
        int listed;
        QString number;
        QString name;
    };
    // Add texts are add followed by the listed count. Modify texts are modi, a three-digit number,
    // a slash and the name, which may hold further slashes; spaces around the whole text, number
    // and name are dropped. Everything else parses as Kind::None with a zero count and empty
    // fields. That includes a missing, non-digit or negative count, a count too big for an int, a
    // modify text without the slash, and a number that is not three digits.
    const Case cases[] = {
        {EventAddModeText(0), Kind::Add, 0, {}, {}},
        {EventAddModeText(12), Kind::Add, 12, {}, {}},
        {" add5 ", Kind::Add, 5, {}, {}},
        {EventModifyModeText(" 003 ", " 창문/파손 "), Kind::Modify, 0, "003", "창문/파손"},
        {"modi010/", Kind::Modify, 0, "010", ""},
        {"add", Kind::None, 0, {}, {}},
        {"addx", Kind::None, 0, {}, {}},
        {"add-1", Kind::None, 0, {}, {}},
        {"add99999999999", Kind::None, 0, {}, {}},
        {"modi003", Kind::None, 0, {}, {}},
        {"modi3/a", Kind::None, 0, {}, {}},
        {"modiabc/a", Kind::None, 0, {}, {}},
        {"", Kind::None, 0, {}, {}},
    };
    EXPECT_EQ(EventAddModeText(0), QStringLiteral("add0"));
    EXPECT_EQ(EventModifyModeText("003", "a/b"), QStringLiteral("modi003/a/b"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const EventDialogMode mode = ParseEventDialogMode(c.text);
        EXPECT_EQ(mode.kind, c.kind);
        EXPECT_EQ(mode.listed, c.listed);
        EXPECT_EQ(mode.number, c.number);
        EXPECT_EQ(mode.name, c.name);
    }
}

// Names are measured trimmed in code-page bytes; an added name loses its
// apostrophes, a renamed one keeps them.
TEST(DisplayEvents, AddAndRenameCheckTheNameLength)
{
    DisplayListFixture f;
    struct Case {
        const char* name;
        EventSaveOutcome outcome;
    };
    // In CP949 each Hangul syllable takes two bytes, so four syllables make 8 bytes and fit, while
    // five make 10 and are refused, as nine ASCII letters are.
    const Case cases[] = {
        {"창문파손", EventSaveOutcome::Saved},   // 8 bytes
        {"abcdefgh", EventSaveOutcome::Saved},
        {"", EventSaveOutcome::Saved},
        {"창문파손됨", EventSaveOutcome::NameTooLong},
        {"abcdefghi", EventSaveOutcome::NameTooLong},
    };
    // number counts only saved adds, so a refused name leaves its number for the next case; every
    // case also renames 001, which ends with the last saved name, the empty one.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString next = NextEventNumber(number);
        EXPECT_EQ(AddEvent(f.db, Thorn, next, QString::fromUtf8(c.name), Korean), c.outcome);
        EXPECT_EQ(RenameEvent(f.db, Thorn, "001", QString::fromUtf8(c.name), Korean), c.outcome);
        if (c.outcome == EventSaveOutcome::Saved)
            ++number;
    }
    // The add stores its, trimmed with the apostrophe dropped, while the rename of 002 keeps it's;
    // an empty number gives NoNumber.
    EXPECT_EQ(AddEvent(f.db, Thorn, "004", " it's ", Korean), EventSaveOutcome::Saved);
    EXPECT_EQ(RenameEvent(f.db, Thorn, "002", " it's ", Korean), EventSaveOutcome::Saved);
    EXPECT_EQ(AddEvent(f.db, Thorn, "", "x", Korean), EventSaveOutcome::NoNumber);
    EXPECT_EQ(Events(*f.db), (QStringList{"001|", "002|it's", "003|", "004|its"}));
}

TEST(DisplayEvents, DeleteMovesTheHigherNumbersOfTheSeriesDown)
{
    struct Case {
        const char* deleted;
        QStringList expected;
    };
    // Deleting 003 moves 004 and 005 down to 003 and 004, deleting the last one moves nothing, and
    // deleting 001 moves every other event down.
    const Case cases[] = {
        {"003", {"001|e1", "002|e2", "003|e4", "004|e5"}},
        {"005", {"001|e1", "002|e2", "003|e3", "004|e4"}},
        {"001", {"001|e2", "002|e3", "003|e4", "004|e5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        DisplayListFixture f;
        InsertEvents(*f.db, 5);
        InsertEvents(*f.db, 5, "Gorse시리즈");
        // The id is looked up by number and series, because both series hold an event with that
        // number.
        const QVariant id = f.db->scalar("SELECT id FROM gtsjsz WHERE bh = ? AND sblb = ?", {c.deleted, Thorn});
        EXPECT_TRUE(DeleteEvent(f.db, Thorn, id));
        EXPECT_EQ(Events(*f.db), c.expected);
        EXPECT_EQ(Events(*f.db, "Gorse시리즈").size(), 5);
    }

    // The only event: the next add gives 001 again. A missing row renumbers nothing.
    DisplayListFixture f;
    InsertEvents(*f.db, 1);
    EXPECT_TRUE(DeleteEvent(f.db, Thorn, f.db->scalar("SELECT id FROM gtsjsz")));
    // An id that matches no row and a null id both report success and change nothing, so the
    // following add starts again at 001.
    EXPECT_TRUE(DeleteEvent(f.db, Thorn, 4711));
    EXPECT_TRUE(DeleteEvent(f.db, Thorn, QVariant()));
    EXPECT_EQ(AddEvent(f.db, Thorn, NextEventNumber(0), "x", Korean), EventSaveOutcome::Saved);
    EXPECT_EQ(Events(*f.db), QStringList{"001|x"});
}

TEST(DisplayEvents, RefusedRenumberingKeepsTheDeletedEvent)
{
    DisplayListFixture f;
    InsertEvents(*f.db, 3);
    // With every update refused, the renumbering fails, DeleteEvent returns false and 001 is still
    // there, so the delete and the renumbering succeed or fail together.
    f.Refuse("gtsjsz", "UPDATE");
    EXPECT_FALSE(DeleteEvent(f.db, Thorn, f.db->scalar("SELECT id FROM gtsjsz WHERE bh = '001'")));
    EXPECT_EQ(Events(*f.db), (QStringList{"001|e1", "002|e2", "003|e3"}));
}

TEST(DisplayEventsWindow, ListsTheSeriesWithItsCaptionsAndAnEmptyRowWhenEmpty)
{
    DisplayListFixture f;
    DisplayEventsWindow w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("慤숭\uE047零"));
    QStringList captions;
    for (int n = 1; n <= 5; ++n)
        captions << w.findChild<QPushButton*>(QStringLiteral("Command%1").arg(n))->text();
    EXPECT_EQ(captions, (QStringList{"藤  속", "錦  맣", "\uE01D  뇜", "댔  丹", "혤  \uF906"}));
    auto& grid = *w.findChild<QTableWidget*>("MSHFlexGrid1");
    // An empty series still shows one blank row.
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("긍  뵀"));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("慤  숭"));

    // Modify does nothing on an empty list; delete asks and changes nothing.
    QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    // Only one message appears in all: modify showed nothing, and delete asked an OK/Cancel
    // question defaulting to OK.
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const platform::MessageRequest question = f.env.messages().shown().back();
    EXPECT_EQ(question.text, QStringLiteral("퀭횅땍\uF92B\uE01D뇜늪션쩌찐？"));
    EXPECT_EQ(question.title, QStringLiteral("瓊刻斤口"));
    EXPECT_EQ(question.buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(question.defaultButton, platform::MsgAnswer::Ok);

    InsertEvents(*f.db, 2);
    InsertEvents(*f.db, 1, "Gorse시리즈");
    // After LoadGrid only the two Thorn events appear, the headers lose their inner spaces, rows
    // are numbered from 1 and the third column is hidden.
    w.LoadGrid();
    EXPECT_EQ(GridColumn(grid, 0), (QStringList{"001", "002"}));
    EXPECT_EQ(GridColumn(grid, 1), (QStringList{"e1", "e2"}));
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("긍뵀"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2")); // row numbers
    EXPECT_TRUE(grid.isColumnHidden(2));
}

// Three events added while the dialog stays open get consecutive numbers; a
// refused insert is told and the number stays.
TEST(DisplayEventsWindow, AddDialogNumbersEventsOnAndTellsARefusal)
{
    DisplayListFixture f;
    InsertEvents(*f.db, 1);
    DisplayEventsWindow w;
    w.show();
    QString title, firstNumber;
    bool numberEnabled = true;
    // The click at the end enters the dialog's modal loop and returns only when the dialog closes,
    // so these actions must be scheduled first; they run from the polling timer inside that loop.
    DisplayListFixture::WhenModal([&](QDialog& d) {
        title = d.windowTitle();
        auto* number = d.findChild<QLineEdit*>("Text1");
        firstNumber = number->text();
        numberEnabled = number->isEnabled();
        EXPECT_EQ(d.findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("慤 숭"));
        // Each click on Command1 saves the name and keeps the dialog open, using 002, 003 and 004
        // and leaving 005 shown; b'c is stored as bc.
        for (const char* name : {"a", "b'c", "d"}) {
            d.findChild<QLineEdit*>("Text2")->setText(QString::fromUtf8(name));
            QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        }
        EXPECT_EQ(number->text(), QStringLiteral("005"));
        // The refused insert brings one warning and leaves 005 in place; Command2 then closes the
        // dialog.
        f.Refuse("gtsjsz", "INSERT");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        EXPECT_EQ(number->text(), QStringLiteral("005"));
        QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // The window hands the dialog add with the listed count, here 1, and the dialog shows the next
    // number, 002, in a disabled field.
    EXPECT_EQ(program::Program().HandOverText, QStringLiteral("add1"));
    EXPECT_EQ(title, QStringLiteral("藤속畿쇱慤숭"));
    EXPECT_EQ(firstNumber, QStringLiteral("002"));
    EXPECT_FALSE(numberEnabled);
    EXPECT_EQ(Events(*f.db), (QStringList{"001|e1", "002|a", "003|bc", "004|d"}));
    EXPECT_EQ(f.env.messages().shown().size(), 1u);
    EXPECT_EQ(f.env.messages().shown().back().icon, platform::MsgIcon::Warning);
    // After the dialog closes, the grid lists the three new events.
    EXPECT_EQ(GridColumn(*w.findChild<QTableWidget*>("MSHFlexGrid1"), 1), (QStringList{"e1", "a", "bc", "d"}));
}

TEST(DisplayEventsWindow, ModifyRenamesTheCurrentEventAndDeleteRenumbers)
{
    DisplayListFixture f;
    InsertEvents(*f.db, 3);
    f.db->exec("UPDATE gtsjsz SET sj = '문/창' WHERE bh = '002'");
    DisplayEventsWindow w;
    w.show();
    auto& grid = *w.findChild<QTableWidget*>("MSHFlexGrid1");
    // Row 1 is event 002, the one that modify works on.
    grid.setCurrentCell(1, 1);
    QString shownNumber, shownName;
    DisplayListFixture::WhenModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("錦맣畿쇱慤숭"));
        shownNumber = d.findChild<QLineEdit*>("Text1")->text();
        shownName = d.findChild<QLineEdit*>("Text2")->text();
        d.findChild<QLineEdit*>("Text2")->setText(" 문's ");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    // The hand-over text carries the number and the current name, slash included, and the dialog
    // shows both.
    EXPECT_EQ(program::Program().HandOverText, QStringLiteral("modi002/문/창"));
    EXPECT_EQ(shownNumber, QStringLiteral("002"));
    EXPECT_EQ(shownName, QStringLiteral("문/창"));
    // The rename trims the name and keeps its apostrophe.
    EXPECT_EQ(Events(*f.db), (QStringList{"001|e1", "002|문's", "003|e3"}));

    // Cancel keeps the list; OK deletes the current event and closes the gap.
    grid.setCurrentCell(0, 1);
    // Only this question is answered Cancel, so the list keeps three events; the second click
    // deletes 001, moving 문's to 001 and e3 to 002.
    f.env.messages().setNextAnswer(platform::MsgAnswer::Cancel);
    QTest::mouseClick(w.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_EQ(Events(*f.db).size(), 3);
    grid.setCurrentCell(0, 1);
    QTest::mouseClick(w.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_EQ(Events(*f.db), (QStringList{"001|문's", "002|e3"}));
    EXPECT_EQ(GridColumn(grid, 0), (QStringList{"001", "002"}));
}

// Three digits hold 999 events: the list refuses a further add, and the
// dialog refuses one after it has added the 999th.
TEST(DisplayEventsWindow, The999thEventIsTheLast)
{
    DisplayListFixture f;
    // With 998 events, the dialog opens on 999, the last three-digit number.
    InsertEvents(*f.db, 998);
    DisplayEventsWindow w;
    w.show();
    QString afterLast;
    DisplayListFixture::WhenModal([&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("Text1")->text(), QStringLiteral("999"));
        d.findChild<QLineEdit*>("Text2")->setText("last");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        // After 999 is saved there is no next number, so the field is empty and the add of more is
        // refused with the message checked below.
        afterLast = d.findChild<QLineEdit*>("Text1")->text();
        d.findChild<QLineEdit*>("Text2")->setText("more");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(afterLast, QString());
    EXPECT_EQ(Events(*f.db).size(), 999);
    // The 999th event is stored and more is not.
    EXPECT_EQ(f.db->scalar("SELECT sj FROM gtsjsz WHERE bh = '999'").toString(), QStringLiteral("last"));
    const QString full = QStringLiteral("사건은 999개까지만 등록할 수 있습니다.");
    EXPECT_EQ(f.env.messages().texts(), QStringList{full});

    // The list opens no dialog now.
    bool opened = false;
    QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != &w; });
    // The list now shows the same message itself instead of opening the dialog.
    QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(f.env.messages().texts(), (QStringList{full, full}));
}

TEST(DisplayEventsWindow, PrintShowsTheSeriesEvents)
{
    DisplayListFixture f;
    InsertEvents(*f.db, 2);
    InsertEvents(*f.db, 1, "Gorse시리즈");
    QString layout;
    platform::QueryRows printed;
    // The hook receives the layout and the rows in place of a preview, so the test reads what
    // would be printed.
    platform::SetReportPreviewHook([&](QWidget*, const platform::ReportLayout& l, const platform::QueryRows& rows) {
        layout = l.name;
        printed = rows;
    });
    DisplayEventsWindow w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>("Command4"), Qt::LeftButton);
    EXPECT_EQ(layout, QStringLiteral("DReSjsz"));
    EXPECT_EQ(printed.columns, (QStringList{"긍뵀", "慤숭"}));
    // Only the two Thorn events are printed; the Gorse one is left out.
    EXPECT_EQ(printed.rows.size(), 2u);
    // The hook is cleared because it captures this test's locals by reference.
    platform::SetReportPreviewHook({});
}
