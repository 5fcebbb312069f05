#pragma once

#include "checks/ResultWindow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;

namespace checks {

// "순서별 계획설정", the window of the ordered plan check: the range of days
// and the tolerance, the filters by planned time, route, place, person and
// state, and the results of the last run.
class FrmYxXlss : public ResultWindow {
    Q_OBJECT
public:
    explicit FrmYxXlss(QWidget* parent = nullptr);

protected:
    void OnButton(int position) override;
    void OnColumnSorted(int column) override;

private:
    void BuildParameters();
    void BuildFilters();
    void LoadFilterLists();
    void RunPlanCheck();
    void BuildFilterClause();
    void ApplyFilter();
    void ReloadGrid();
    void PrintReport();
    void Export();

    QDateEdit* m_firstDay = nullptr; // ksjh
    QDateEdit* m_lastDay = nullptr;  // jsjh
    QTimeEdit* m_tolerance = nullptr; // wcsj
    QCheckBox* m_byRoute = nullptr;   // xl
    QComboBox* m_routes = nullptr;    // DataCombo1
    QCheckBox* m_byPlace = nullptr;   // dd
    QComboBox* m_places = nullptr;    // DataCombo2
    QCheckBox* m_byPerson = nullptr;  // ry
    QComboBox* m_persons = nullptr;   // DataCombo3
    QCheckBox* m_byTime = nullptr;    // sj
    QDateEdit* m_fromDay = nullptr;   // ksrq
    QTimeEdit* m_fromTime = nullptr;  // kssjstr
    QDateEdit* m_toDay = nullptr;     // jsrq
    QTimeEdit* m_toTime = nullptr;    // jssjstr
    QCheckBox* m_byState = nullptr;   // zt
    QComboBox* m_states = nullptr;    // Combo1
};

} // namespace checks
