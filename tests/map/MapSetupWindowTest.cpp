// The map set-up window: placing checkpoints by double-click, "지도변경",
// the role rule and the coordinate cells.

#include "map/MapBox.h"
#include "map/MapPositions.h"
#include "map/MapSetupWindow.h"
#include "platform/EditableTableModel.h"
#include "platform/FileDialog.h"
#include "platform/GridView.h"
#include "platform/Twips.h"

#include "MapFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace maps;

namespace {

// The pointer at a point of the map's drawing area, in pixels; a screen
// scaled by a fraction reports points between pixels.
void DoubleClickAt(MapBox& box, const QPointF& pixels)
{
    const QPointF at = QPointF(box.contentsRect().topLeft()) + pixels;
    QMouseEvent move(QEvent::MouseMove, at, box.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, box.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&box, &click);
}

QString LabelText(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

void SelectRow(MapSetupWindow& w, int row)
{
    w.findChild<platform::GridView*>(QStringLiteral("DataGrid1"))->setCurrentIndex(w.grid().index(row, 1));
}

// Answers the open-file dialog with a scripted path for the test's lifetime.
struct ScriptedFileDialog {
    QString answer;
    QStringList filters;
    ScriptedFileDialog()
    {
        platform::SetFileDialogHandler([this](QWidget*, const platform::FileDialogRequest& request) {
            filters << request.filter;
            return answer;
        });
    }
    ~ScriptedFileDialog() { platform::SetFileDialogHandler({}); }
};

} // namespace

// Run again by CTest at a second screen scale.
TEST(MapSetUp, PlacedMarkerReadsBackInTwips)
{
    MapFixture f;
    const QString map = f.Picture("site.jpg", Qt::blue);
    const QVariant gate = f.Checkpoint("정문", map, 300, 300);
    const QVariant store = f.Checkpoint("창고");
    {
        MapSetupWindow w;
        w.show();
        MapBox& box = w.map();
        EXPECT_EQ(box.shownPath(), map);
        EXPECT_TRUE(box.markerShown());
        EXPECT_EQ(box.markerCorner(), QPoint(82, 135));
        EXPECT_EQ(LabelText(w, "Label2"), "아래의 x좌표는");

        DoubleClickAt(box, {100, 60});
        EXPECT_EQ(LabelText(w, "Label2"), "아래의 X축좌표는1500");
        EXPECT_EQ(LabelText(w, "Label3"), "아래의 Y축좌표는900");
        EXPECT_EQ(f.PlaceOf(gate), QPoint(1500, 900));
        EXPECT_EQ(f.MapOf(gate), map);
        EXPECT_EQ(w.grid().index(0, 2).data().toInt(), 1500);
        EXPECT_EQ(box.markerCorner(), MarkerCorner({1500, 900}, SetUpMarker));
        EXPECT_TRUE(Near(DrawnAt(box, box.contentsRect(), {1500, 900}), MarkerColour));

        // A checkpoint waiting for a map keeps the map on show under its
        // marker, and placing it keeps its "0". Between pixels the position
        // rounds a half to the even twip.
        SelectRow(w, 1);
        EXPECT_EQ(box.shownPath(), map);
        EXPECT_EQ(box.markerCorner(), MarkerCorner({0, 0}, SetUpMarker));
        DoubleClickAt(box, {80.9, 40.3});
        EXPECT_EQ(LabelText(w, "Label2"), "아래의 X축좌표는1213.5");
        EXPECT_EQ(f.PlaceOf(store), QPoint(1214, 604));
        EXPECT_EQ(f.MapOf(store), "0");
    }
    // Opened again, the stored position is drawn at the same place in the box.
    MapSetupWindow again;
    again.show();
    MapBox& box = again.map();
    EXPECT_TRUE(Near(DrawnAt(box, box.contentsRect(), {1500, 900}), MarkerColour));
    EXPECT_TRUE(Near(DrawnAt(box, box.contentsRect(), {6000, 5000}), Qt::blue));
}

TEST(MapSetUp, ChangeMapGivesThePictureToTheCurrentAndTheWaitingCheckpoints)
{
    MapFixture f;
    const QString oldMap = f.Picture("old.jpg", Qt::blue);
    const QString newMap = f.Picture("new.bmp", Qt::red, "BMP");
    const QVariant gate = f.Checkpoint("정문", oldMap, 100, 100);
    const QVariant back = f.Checkpoint("후문");
    const QVariant store = f.Checkpoint("창고", oldMap, 2000, 1500);
    const QVariant other = f.Checkpoint("정문", "0", {}, {}, "Gorse시리즈");
    ScriptedFileDialog dialog;
    MapSetupWindow w;
    w.show();
    SelectRow(w, 2);
    const auto unchanged = [&] {
        EXPECT_EQ(f.MapOf(gate), oldMap);
        EXPECT_EQ(f.MapOf(back), "0");
        EXPECT_EQ(f.MapOf(store), oldMap);
        EXPECT_EQ(w.map().shownPath(), oldMap);
    };

    w.RunKey("a"); // cancelled
    unchanged();
    EXPECT_EQ(dialog.filters, QStringList {"JPEG(*.jpg);;BMP(*.bmp)"});

    // A file that is no picture, a missing one, and ones whose header claims
    // a picture too large to decode: told, and nothing is stored.
    QByteArray huge("BM");
    for (const qint32 v : {54, 0, 54, 40, 30000, 30000})
        huge.append(reinterpret_cast<const char*>(&v), 4);
    huge.append("\x01\x00\x20\x00", 4);
    huge.append(QByteArray(24, '\0'));
    for (const QString& path : {f.File("text.jpg", "not a picture"), f.File("huge.bmp", huge),
                                f.HugeHeaderJpeg("huge.jpg"), f.env.programFolder() + "/missing.jpg"}) {
        SCOPED_TRACE(path.toStdString());
        f.env.messages().clear();
        dialog.answer = path;
        w.RunKey("a");
        EXPECT_EQ(f.env.messages().texts(),
                  QStringList {"선택한 파일을 지도 그림으로 읽을 수 없습니다. 지도를 바꾸지 않았습니다."});
        unchanged();
    }

    dialog.answer = QLatin1Char(' ') + newMap + QLatin1Char(' ');
    w.RunKey("a");
    EXPECT_EQ(f.MapOf(store), newMap);
    EXPECT_EQ(f.MapOf(back), newMap);
    EXPECT_EQ(f.MapOf(gate), oldMap);
    EXPECT_EQ(f.MapOf(other), "0");
    // Back on the row that was current, with the new map under its marker; the
    // grid, read again, still hides the id and the map path.
    const auto* view = w.findChild<platform::GridView*>(QStringLiteral("DataGrid1"));
    EXPECT_EQ(view->currentIndex().row(), 2);
    for (int column = 0; column < w.grid().columnCount(); ++column)
        EXPECT_EQ(view->isColumnHidden(column), column == 0 || column == 4) << column;
    EXPECT_EQ(w.map().shownPath(), newMap);
    EXPECT_EQ(w.map().markerCorner(), MarkerCorner({2000, 1500}, SetUpMarker));
    EXPECT_TRUE(Near(DrawnAt(w.map(), w.map().contentsRect(), {6000, 5000}), Qt::red));
}

TEST(MapSetUp, OnlyTheGeneralAdministratorCannotChangeMapsAndEveryRolePlaces)
{
    for (const char* role : {"최고관리자", "중간관리자", " 일반관리자 "}) {
        SCOPED_TRACE(role);
        MapFixture f("0", QString::fromUtf8(role));
        const QVariant gate = f.Checkpoint("정문");
        MapSetupWindow w;
        w.show();
        EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("a"))->isEnabled(), QString::fromUtf8(role).trimmed() != "일반관리자");
        DoubleClickAt(w.map(), {20, 30});
        EXPECT_EQ(f.PlaceOf(gate), QPoint(300, 450));
    }
}

TEST(MapSetUp, ASeriesWithoutCheckpointsStoresNothing)
{
    MapFixture f("Gorse시리즈");
    const QVariant waiting = f.Checkpoint("정문");
    const QString map = f.Picture("site.jpg", Qt::blue);
    ScriptedFileDialog dialog;
    MapSetupWindow w;
    w.show();
    EXPECT_EQ(w.grid().rowCount(), 0);
    EXPECT_FALSE(w.map().markerShown());
    EXPECT_EQ(w.map().shownPath(), "");

    DoubleClickAt(w.map(), {100, 60});
    EXPECT_TRUE(w.map().markerShown());
    EXPECT_EQ(w.map().markerCorner(), MarkerCorner({1500, 900}, SetUpMarker));
    dialog.answer = map;
    w.RunKey("a");
    EXPECT_EQ(w.map().shownPath(), map);
    EXPECT_EQ(f.PlaceOf(waiting), QPoint(0, 0));
    EXPECT_EQ(f.MapOf(waiting), "0");
}

TEST(MapSetUp, CoordinateCellsTakeWholeNumbersAndThePlaceIsReadOnly)
{
    MapFixture f;
    const QVariant gate = f.Checkpoint("정문", "0", 10, 20);
    MapSetupWindow w;
    w.show();
    platform::EditableTableModel& grid = w.grid();
    EXPECT_FALSE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(0, 2), QStringLiteral("12.5")));
    EXPECT_EQ(f.env.messages().texts(), QStringList {"좌표에는 정수를 입력하세요"});
    EXPECT_TRUE(grid.setData(grid.index(0, 3), QStringLiteral(" 700 ")));
    EXPECT_EQ(f.PlaceOf(gate), QPoint(10, 700));
}

// Enlarged with its window, the map stretches and so do the positions on it:
// a marker stays on the same spot of the picture, and a double-click there
// reads back the twips of the designed box.
TEST(MapSetUp, AnEnlargedMapKeepsItsMarkersOnThePicture)
{
    MapFixture f;
    const QString map = f.Picture("site.jpg", Qt::blue);
    const QVariant gate = f.Checkpoint("정문", map, 1500, 900);
    MapSetupWindow w;
    w.show();
    MapBox& box = w.map();
    const QSize designed = box.contentsRect().size();
    w.resize(w.width() + 400, w.height() + 300);
    const QSize shown = box.contentsRect().size();
    ASSERT_GT(shown.width(), designed.width());
    ASSERT_GT(shown.height(), designed.height());
    EXPECT_EQ(w.findChild<platform::GridView*>(QStringLiteral("DataGrid1"))->height(), platform::Px(7440) + 300);

    const QPointF stretch(double(shown.width()) / designed.width(), double(shown.height()) / designed.height());
    const auto onScreen = [&](const QPointF& twips) {
        return QPointF(twips.x() / 15 * stretch.x(), twips.y() / 15 * stretch.y());
    };
    const auto colourAtPixel = [&](const QPointF& inArea) {
        const QImage image = box.grab().toImage();
        return image.pixelColor(((QPointF(box.contentsRect().topLeft()) + inArea) * image.devicePixelRatio()).toPoint());
    };
    const auto colourAt = [&](const QPointF& twips) { return colourAtPixel(onScreen(twips)); };
    EXPECT_TRUE(Near(colourAt({1500, 900}), MarkerColour));
    // Not where the designed box had it: the picture shows there.
    EXPECT_TRUE(Near(colourAtPixel({100, 60}), Qt::blue));

    DoubleClickAt(box, onScreen({3000, 2400}));
    const QPoint stored = f.PlaceOf(gate);
    EXPECT_NEAR(stored.x(), 3000, 10);
    EXPECT_NEAR(stored.y(), 2400, 10);
    EXPECT_TRUE(Near(colourAt({3000, 2400}), MarkerColour));
}
