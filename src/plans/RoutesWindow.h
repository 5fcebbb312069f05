#pragma once

#include "platform/GrowingDialog.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSplitter;

namespace platform {
class ListFit;
class ListGrid;
}

namespace plans {

class RouteStore;

// "노선선택", the routes window: routes are added and named in the route-name
// grid, a chosen route gets the ticked checkpoints as its stops, whose minutes
// and order are edited in the stop grid; stops and routes are deleted with
// what names them, and a route is previewed as text.
class RoutesWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit RoutesWindow(QWidget* parent = nullptr);
    ~RoutesWindow() override;

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);

    QVariant CurrentStopId() const;
    QVariant CurrentRouteId() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildLeftColumn(QSplitter* columns);
    void BuildPreviewAndStops(QSplitter* columns);
    // Widens the left column to show the route and checkpoint names whole,
    // until the user drags its border.
    void FitLeftColumn();
    RouteStore Store() const;
    // The chosen route's name, trimmed; nothing when no route is chosen.
    std::optional<QString> ChosenRoute() const;
    // Runs an operation on the store; one the database refuses is reported
    // with the failure text (nothing of it has been kept) and gives false.
    bool Run(const QString& failure, const std::function<void(RouteStore&)>& operation);

    void LoadRoutesAndCheckpoints();
    void LoadStopGrid();
    void LoadRouteNameGrid();
    // The route-name grid and the chooser read afresh.
    void ReloadRoutes();
    void MakeLastRouteCurrent();

    void RouteChosen();     // Combo1
    void TickAllClicked();  // Check1
    void SaveRouteStops();  // key "a"
    void DeleteCurrentRow(); // key "b"
    void DeleteAllRows();   // key "d"
    void CloseForm();       // key "e"
    void AddRoute();        // Command8
    void DeleteRoute();     // Command9
    void ShowPreview();     // Command6
    // Gives the preview list the height of its lines, taken from the stop grid.
    void ShowWholePreview();

    QComboBox* m_routeChooser = nullptr;   // Combo1
    QListWidget* m_checkpoints = nullptr;  // List1
    QCheckBox* m_tickAll = nullptr;        // Check1
    platform::ListGrid* m_routeGrid = nullptr;       // DataGrid2
    QListWidget* m_preview = nullptr;      // List2
    QSplitter* m_split = nullptr;          // the preview above the stop grid
    platform::ListGrid* m_stopGrid = nullptr;        // DataGrid1
    QSplitter* m_columns = nullptr;        // the left column beside m_split
    QGroupBox* m_chooserFrame = nullptr;   // Frame1
    platform::ListFit* m_chooserFit = nullptr;
    platform::ListFit* m_checkpointFit = nullptr;
    bool m_columnDragged = false;
    // The left column's width that shows the loaded names whole.
    int m_namesWidth = 0;
    // A rename found its route deleted: the lists are read again after the notice.
    bool m_routeGone = false;
};

} // namespace plans
