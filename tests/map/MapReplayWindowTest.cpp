// The map replay window over the records window's last query.

#include "map/MapBox.h"
#include "map/MapPositions.h"
#include "map/MapReplayWindow.h"
#include "records/RecordQuery.h"

#include "MapFixture.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace maps;

namespace {

// Returns the texts of Text1 to Text5 in that order, so index 3 is the fourth field, which the
// tests match against the record id. Each field is also checked to be read-only but enabled.
QStringList Fields(MapReplayWindow& w)
{
    QStringList fields;
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
        auto* field = w.findChild<QLineEdit*>(QString::fromLatin1(name));
        // Read-only, yet enabled: drawn in the normal text colour.
        EXPECT_TRUE(field->isReadOnly()) << name;
        EXPECT_TRUE(field->isEnabled()) << name;
        fields << field->text();
    }
    return fields;
}

} // namespace

// Two records: the first is at a checkpoint placed on a map, the second at a place that names no
// checkpoint. The window opens on the first, with the timer stopped and the slider at 1.
TEST(MapReplayWindow, ShowsTheFirstRecordAndPlaysByTimerAndKeys)
{
    MapFixture f;
    const QString map = f.Picture("site.jpg", Qt::blue);
    f.Checkpoint("정문", map, 1000, 2000);
    f.Record("c1", "정문", "2024-05-17 08:00:00");
    f.Record("c2", "미등록", "2024-05-17 08:10:00");
    // The window builds its list from this program-wide query, so the query is set before the
    // window is made.
    program::Program().HandOverQuery = records::GridQuery(records::SearchSelection({}, "0"));

    MapReplayWindow w;
    w.show();
    auto* timer = w.findChild<QTimer*>(QStringLiteral("Timer1"));
    auto* slider = w.findChild<QSlider*>(QStringLiteral("Slider1"));
    EXPECT_EQ(Fields(w), (QStringList {"김", "정문", "2024-05-17 08:00:00", "c1", "본관"}));
    EXPECT_EQ(w.map().shownPath(), map);
    EXPECT_EQ(w.map().markerCorner(), MarkerCorner({1000, 2000}, ReplayMarker));
    // The position is drawn at the same twips as in the set-up window.
    EXPECT_TRUE(Near(DrawnAt(w.map(), w.map().contentsRect(), {1000, 2000}), MarkerColour));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(slider->value(), 1);

    // Key a starts play at the slider's value in seconds, so slider 1 gives an interval of 1000
    // ms.
    w.RunKey("a");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // The timer slot is called directly instead of waiting. After two calls the second record
    // shows, and a third call, with no record left, stops the timer.
    w.Timer1_Timer();
    w.Timer1_Timer();
    // A place that names no checkpoint: its fields, no marker, an empty box.
    EXPECT_EQ(Fields(w)[3], "c2");
    EXPECT_FALSE(w.map().markerShown());
    EXPECT_EQ(w.map().shownPath(), "");
    w.Timer1_Timer();
    EXPECT_FALSE(timer->isActive());

    // Stepping on past the last record shows exactly one information message, so running off the
    // end on the timer showed none.
    w.RunKey("e");
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    EXPECT_EQ(f.env.messages().shown()[0].text, "마지막입니다");
    EXPECT_EQ(f.env.messages().shown()[0].title, platform::InfoTitle);
    EXPECT_EQ(f.env.messages().shown()[0].icon, platform::MsgIcon::Information);

    // At 0 seconds a start shows the first record and the timer never fires.
    slider->setValue(0);
    w.RunKey("a");
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Fields(w)[3], "c1");
    EXPECT_EQ(w.map().shownPath(), map);
    // Key d steps back from the first record and reports that it is at the start.
    w.RunKey("d");
    EXPECT_EQ(f.env.messages().texts().last(), "시작입니다");
    w.RunKey("e");
    EXPECT_EQ(Fields(w)[3], "c2");

    // Key f closes the dialog as accepted and leaves the timer stopped.
    w.RunKey("c");
    w.RunKey("f");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(timer->isActive());
}

// The captions are compared as they stand, trailing spaces of the fifth included.
TEST(MapReplayWindow, ToolbarButtonsShowTheirCaptionsAsTheyStandAndRunTheirKeys)
{
    MapFixture f;
    MapReplayWindow w;
    w.show();
    const char* keys[] = {"a", "b", "c", "d", "e", "f"};
    const QStringList captions = {"시범시작", "시범중지", "시범 계속", "앞으로", "뒤로     ", "돌아가기"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.findChild<QToolButton*>(QString::fromLatin1(keys[i]))->text(), captions[i]) << keys[i];

    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("f")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The record still shows in its fields, but no map picture is shown.
TEST(MapReplayWindow, AMapWhoseHeaderClaimsAHugePictureIsNotDecoded)
{
    MapFixture f;
    f.Checkpoint("정문", f.HugeHeaderJpeg("huge.jpg"), 1000, 2000);
    f.Record("c1", "정문", "2024-05-17 08:00:00");
    program::Program().HandOverQuery = records::GridQuery(records::SearchSelection({}, "0"));
    MapReplayWindow w;
    w.show();
    EXPECT_EQ(Fields(w)[3], "c1");
    EXPECT_EQ(w.map().shownPath(), "");
}
