#pragma once

#include "platform/GrowingDialog.h"

#include <QVariant>

class QComboBox;
class QListWidget;
class QToolBar;
class QToolButton;

namespace platform {
class ListFit;
}

namespace plans {

class PlanGrid;

// "멀티데이 계획실시", the window of the multi-day plans: a month of the
// current year, two ticked days of it and a route make a plan; the list
// shows all plans or those of the chosen route, read-only.
class MultiDayPlansWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit MultiDayPlansWindow(QWidget* parent = nullptr);

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);
    QVariant currentId() const;

private:
    void LoadRoutesAndMonths();
    // The route list shows its names whole: the window opens as much wider
    // (as its screen allows), its frame widening and the grid moving over.
    void FitRouteList();
    void ShowDays();
    void LoadGrid();
    void AddPlan();
    void CloseForm();
    QString ChosenRoute() const;
    QToolButton* KeyButton(const QString& key) const;

    QToolBar* m_toolbar = nullptr;
    QListWidget* m_days = nullptr;   // List1
    QComboBox* m_months = nullptr;   // Combo1
    QComboBox* m_routes = nullptr;   // Combo2
    platform::ListFit* m_routesFit = nullptr;
    PlanGrid* m_grid = nullptr;      // DataGrid1
};

} // namespace plans
