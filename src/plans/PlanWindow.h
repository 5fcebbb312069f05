#pragma once

#include "plans/PlanWindowSpec.h"
#include "platform/Database.h"
#include "platform/GrowingDialog.h"

#include <QVariant>

#include <vector>

class QComboBox;
class QPushButton;
class QTimeEdit;
class QToolBar;
class QToolButton;

namespace platform {
class ListFit;
}

namespace plans {

class PlanGrid;

// The ordered plan window "순서별계획설정" and the unordered plan window
// "무 순서별 설정": one design, the differences in the window's spec. A keyed
// toolbar, the input panel (route list, time pickers, "입력") and the list
// of plans: read-only in the route view, editable in place in the view of
// all plans (key "a"), where typed times are checked.
class PlanWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit PlanWindow(PlanKind kind, QWidget* parent = nullptr);
    ~PlanWindow() override;

    const PlanWindowSpec& spec() const { return m_spec; }
    bool editView() const { return m_editView; }
    QVariant currentId() const;
    const platform::SqlQuery& printQuery() const { return m_printQuery; }

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);
    // The button "입력".
    void AddPlan();

private:
    void BuildControls();
    void LoadRouteCombo();
    // The route list shows its names whole: the window opens as much wider
    // (as its screen allows), what stands right of the list moving over.
    void FitRouteList();
    void LoadGrid();
    void ShowAllPlans();
    void ShowList(const QString& route, bool editable);
    void DeleteCurrentRow();
    void DeleteAllRows();
    void PrintReport();
    void ExportListToExcel();
    void CloseForm();
    QString ChosenRoute() const;
    QToolButton* KeyButton(const QString& key) const;

    const PlanWindowSpec& m_spec;
    bool m_generalAdmin = false;
    bool m_editView = false;
    platform::SqlQuery m_printQuery;

    QToolBar* m_toolbar = nullptr;
    QComboBox* m_routes = nullptr; // Combo1
    platform::ListFit* m_routesFit = nullptr;
    std::vector<QTimeEdit*> m_times;
    QPushButton* m_add = nullptr;
    PlanGrid* m_grid = nullptr; // DataGrid1
};

} // namespace plans
