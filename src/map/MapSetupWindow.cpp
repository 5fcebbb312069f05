/*
 * Sets where each checkpoint of the current series lies on a map. A grid, backed by an
 * EditableTableModel over CheckpointMaps::GridSource, lists checkpoints. Selecting a row shows its
 * map and marker and sets CurrentId and MapPath. Pointer moves over the map update the coordinate
 * labels and MouseX/MouseY. A double-click stores that position through Place. The map-change key
 * reads a chosen picture, stores it with ChangeMap, reloads the grid and returns to the row kept
 * in RowPosition. GridReady stops RowColChange from showing rows while LoadGrid reloads.
 */
#include "map/MapSetupWindow.h"

#include "map/MapBox.h"
#include "map/MapPositions.h"
#include "map/MapToolbar.h"
#include "platform/EditableTableModel.h"
#include "platform/FileDialog.h"
#include "platform/GridView.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"
#include "program/Roles.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>

namespace maps {

namespace {

using platform::Px;

// The pointer's coordinate text is appended to these prefixes.
const QString XText = QStringLiteral("아래의 X축좌표는");
const QString YText = QStringLiteral("아래의 Y축좌표는");
const QString PictureFilter = QStringLiteral("JPEG(*.jpg);;BMP(*.bmp)");
const QString UnreadablePictureText =
    QStringLiteral("선택한 파일을 지도 그림으로 읽을 수 없습니다. 지도를 바꾸지 않았습니다.");
const QString ChangeRefusedText = QStringLiteral("지도를 저장하지 못했습니다. 아무것도 바꾸지 않았습니다.");
const QString PlaceRefusedText = QStringLiteral("위치를 저장하지 못했습니다.");

// Columns of the checkpoint grid.
constexpr int IdColumn = 0;
constexpr int PlaceColumn = 1;
constexpr int XColumn = 2;
constexpr int YColumn = 3;
constexpr int PathColumn = 4;

// Grid width in twips, also the design room its column starts are scaled from.
constexpr int GridWidth = 2640;

// The window's first step opens the database its checkpoints are read from.
CheckpointMaps SeriesCheckpoints()
{
    program::OpenDatabase();
    return {program::Program().DbConnection, program::Program().CurrentSeries};
}

} // namespace

MapSetupWindow::MapSetupWindow(QWidget* parent)
    : platform::GrowingDialog(parent)
    , m_checkpoints(SeriesCheckpoints())
{
    setObjectName(QStringLiteral("FrmDtsz"));
    setWindowTitle(QStringLiteral("지도설정"));
    resize(Px(12045), Px(7905));

    m_toolbar = MapToolbar(this,
                           {{"a", "지도변경", QStyle::SP_DirOpenIcon}, {"b", "돌아가기", QStyle::SP_DialogCloseButton}},
                           [this](const QString& key) { RunKey(key); });

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(Px(0, 360, 9255, 540));
    m_xLabel = new QLabel(QStringLiteral("아래의 x좌표는"), frame);
    m_xLabel->setObjectName(QStringLiteral("Label2"));
    m_xLabel->setGeometry(Px(3210, 210, 2220, 225));
    m_yLabel = new QLabel(QStringLiteral("아래의 Y축의 좌표는"), frame);
    m_yLabel->setObjectName(QStringLiteral("Label3"));
    m_yLabel->setGeometry(Px(5640, 210, 2220, 225));

    m_map = new MapBox(SetUpMarker, this);
    m_map->setObjectName(QStringLiteral("Picture1"));
    m_map->SetDesignedGeometry(Px(0, 960, 9255, 6915));
    connect(m_map, &MapBox::PointerMoved, this, &MapSetupWindow::PointerMoved);
    // The slot ignores the signal's position and uses MouseX/MouseY. MapBox emits PointerMoved
    // with the same point just before DoubleClicked.
    connect(m_map, &MapBox::DoubleClicked, this, &MapSetupWindow::PlaceCurrentCheckpoint);

    m_grid = new platform::GridView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setGeometry(Px(9360, 400, GridWidth, 7440));
    // The map takes most of the room, the list the rest at the right edge.
    Grows(m_toolbar, Wider);
    Grows(frame, {0, 0, 0.75, 0});
    Grows(m_map, {0, 0, 0.75, 1});
    Grows(m_grid, {0.75, 0, 0.25, 1});
    m_model = new platform::EditableTableModel(program::Program().DbConnection, m_checkpoints.GridSource(), this);
    m_grid->setModel(m_model);
    // The place and its coordinates share the grid; the id and the map path are hidden.
    platform::ColumnStarts starts;
    // Visible columns start GridWidth / 3 - 160 = 720 twips apart. Id and path get 0, which hides
    // them.
    starts.twips.assign(PathColumn + 1, GridWidth / 3 - 160);
    starts.twips[IdColumn] = 0;
    starts.twips[PathColumn] = 0;
    starts.designRoomTwips = GridWidth;
    m_grid->SetColumnStarts(starts);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &MapSetupWindow::RowColChange);

    // Hidden until LoadGrid places it on the first row; with no rows it stays hidden.
    m_map->SetMarkerShown(false);
    LoadGrid();
    // For the General role the action named "a", the map-change key, is disabled.
    if (program::Program().UserRole.trimmed() == program::Roles::General)
        m_toolbar->findChild<QAction*>(QStringLiteral("a"))->setEnabled(false);
}

void MapSetupWindow::RunKey(const QString& key)
{
    if (key == QLatin1String("a"))
        ChangeMap();
    else if (key == QLatin1String("b"))
        CloseForm();
}

void MapSetupWindow::LoadGrid()
{
    // Reloading and selecting row 0 fire currentChanged. With GridReady false, RowColChange only
    // records RowPosition, and row 0 is shown below.
    GridReady = false;
    m_model->reload();
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, PlaceColumn));
        const QVariant id = m_model->rowId(0);
        // An empty id leaves CurrentId from before.
        if (!id.toString().isEmpty())
            CurrentId = id;
        const QString path = m_model->index(0, PathColumn).data().toString().trimmed();
        // An empty path leaves MapPath and the box as they were.
        if (!path.isEmpty()) {
            MapPath = path;
            m_map->ShowMap(MapPath);
        }
        // Unplaced coordinates read as 0, so centre (0, 0) puts the set-up marker's corner at
        // (-218, -165), -217.5 rounding to even.
        m_map->PlaceMarker({StoredCoordinate(m_model->index(0, XColumn).data()),
                            StoredCoordinate(m_model->index(0, YColumn).data())});
        m_map->SetMarkerShown(true);
    }
    GridReady = true;
}

void MapSetupWindow::RowColChange(const QModelIndex& current)
{
    if (m_model->rowCount() == 0 || !current.isValid())
        return;
    // Kept 1-based and recorded even during a reload, so ChangeMap can return to it.
    RowPosition = current.row() + 1;
    if (!GridReady)
        return;
    ShowRow(current.row());
}

void MapSetupWindow::ShowRow(int row)
{
    CurrentId = m_model->rowId(row);
    const QString path = m_model->index(row, PathColumn).data().toString().trimmed();
    if (!path.isEmpty())
        MapPath = path;
    // A checkpoint without a path shows the map that was on show before.
    m_map->ShowMap(MapPath);
    m_map->PlaceMarker({StoredCoordinate(m_model->index(row, XColumn).data()),
                        StoredCoordinate(m_model->index(row, YColumn).data())});
    m_map->SetMarkerShown(true);
}

void MapSetupWindow::PointerMoved(const QPointF& twips)
{
    m_xLabel->setText(XText + CoordinateText(twips.x()));
    // Labels show the coordinate as text, while MouseX holds it rounded: 1234.5 shows "1234.5" and
    // stores 1234.
    MouseX = WholeTwips(twips.x());
    m_yLabel->setText(YText + CoordinateText(twips.y()));
    MouseY = WholeTwips(twips.y());
    // A long number widens its label rather than being cut.
    for (QLabel* label : {m_xLabel, m_yLabel})
        label->resize(std::max(Px(2220), label->sizeHint().width()), label->height());
}

void MapSetupWindow::PlaceCurrentCheckpoint()
{
    const QPoint centre(MouseX, MouseY);
    // The marker moves even when no checkpoint is current or storing fails.
    m_map->SetMarkerShown(true);
    m_map->PlaceMarker(centre);
    if (!CurrentId.isValid())
        return;
    // The centre is stored with the map on show, so the position belongs to that picture.
    if (!m_checkpoints.Place(CurrentId, centre, MapPath)) {
        platform::ShowMessage(this, PlaceRefusedText, platform::InfoTitle, platform::MsgIcon::Information);
        return;
    }
    const QModelIndex current = m_grid->currentIndex();
    // The row is refreshed only while the grid still sits on the checkpoint just placed.
    if (current.isValid() && m_model->rowId(current.row()) == CurrentId)
        m_model->refreshRow(current.row());
}

void MapSetupWindow::ChangeMap()
{
    const QString chosen =
        platform::ChooseFile(this, {platform::FileDialogRequest::Mode::Open, QString(), PictureFilter, QString()})
            .trimmed();
    // An empty choice is a cancelled dialog.
    if (chosen.isEmpty())
        return;
    // A file that is no picture would give every waiting checkpoint a map
    // that never shows: it is refused before anything is stored.
    const std::optional<QImage> picture = platform::ReadPicture(chosen, m_map->PictureSize());
    if (!picture) {
        platform::ShowMessage(this, UnreadablePictureText, platform::InfoTitle, platform::MsgIcon::Information);
        return;
    }
    MapPath = chosen;
    // Saved because LoadGrid below selects row 0 and so overwrites RowPosition with 1.
    const int returnTo = RowPosition;
    m_map->ShowPicture(MapPath, *picture);

    // A pending cell edit is written before ChangeMap and the reload, which would otherwise drop
    // it.
    m_grid->commitPendingEdit();
    const QModelIndex current = m_grid->currentIndex();
    const QVariant currentId = current.isValid() ? m_model->rowId(current.row()) : QVariant();
    // With no current row an invalid id is passed. A refusal still reloads the grid, and the new
    // picture stays on show.
    if (!m_checkpoints.ChangeMap(currentId, MapPath))
        platform::ShowMessage(this, ChangeRefusedText, platform::InfoTitle, platform::MsgIcon::Information);

    LoadGrid();
    // RowPosition is 1-based: 5 returns to row 4, and 0 falls back to row 0.
    const int row = std::max(returnTo, 1) - 1;
    // Rows beyond those loaded are fetched until the target row exists or none remain.
    while (row >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    // If the grid now has fewer rows, the selection stays on row 0.
    if (row < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(row, PlaceColumn));
}

void MapSetupWindow::CloseForm()
{
    // A pending cell edit is written before the window closes.
    m_grid->commitPendingEdit();
    accept();
}

} // namespace maps
