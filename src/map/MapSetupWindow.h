#pragma once

#include "map/CheckpointMaps.h"
#include "platform/GrowingDialog.h"

#include <QPointF>
#include <QString>
#include <QVariant>

#include <memory>

class QLabel;
class QModelIndex;
class QToolBar;

namespace platform {
class EditableTableModel;
class GridView;
}

namespace maps {

class MapBox;

// "지도설정", the map set-up: each checkpoint of the series gets a map
// picture and a marker position on it. A double-click on the map places the
// current checkpoint; "지도변경" gives a new picture to the current checkpoint
// and to every checkpoint of the series still without one.
class MapSetupWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit MapSetupWindow(QWidget* parent = nullptr);

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);

    MapBox& map() { return *m_map; }
    platform::EditableTableModel& grid() { return *m_model; }

private:
    void LoadGrid();
    void ChangeMap();
    void CloseForm();
    void RowColChange(const QModelIndex& current);
    void PointerMoved(const QPointF& twips);
    void PlaceCurrentCheckpoint();
    void ShowRow(int row);

    CheckpointMaps m_checkpoints;

    QVariant CurrentId;    // id of the grid's current checkpoint; invalid while none
    QString MapPath;       // the map last put on show
    int MouseX = 0;        // the pointer over the map, in twips
    int MouseY = 0;
    int RowPosition = 0;   // 1-based row of the grid's current row; 0 before one
    bool GridReady = true; // false while LoadGrid binds the grid

    QToolBar* m_toolbar = nullptr;       // Toolbar1
    QLabel* m_xLabel = nullptr;          // Label2
    QLabel* m_yLabel = nullptr;          // Label3
    MapBox* m_map = nullptr;             // Picture1 with Shape1
    platform::GridView* m_grid = nullptr; // DataGrid1
    platform::EditableTableModel* m_model = nullptr;
};

} // namespace maps
