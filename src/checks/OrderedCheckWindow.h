#pragma once

#include "checks/ResultWindow.h"

class QDateEdit;
class QTimeEdit;

namespace checks {

class ResultFilters;

// "순서별 계획설정", the window of the ordered plan check: the range of days
// and the tolerance, the filters by planned time, route, place, person and
// state, and the results of the last run.
class OrderedCheckWindow : public ResultWindow {
    Q_OBJECT
public:
    explicit OrderedCheckWindow(QWidget* parent = nullptr);

protected:
    void OnButton(int position) override;
    void OnColumnSorted(int column) override;

private:
    void BuildParameters();
    void BuildFilters();
    void LoadFilterLists();
    void ShowKeptFilter();
    void RunPlanCheck();
    void BuildFilterClause();
    void ApplyFilter();
    void ReloadGrid();
    void PrintReport();
    void Export();

    QDateEdit* m_firstDay = nullptr; // ksjh
    QDateEdit* m_lastDay = nullptr;  // jsjh
    QTimeEdit* m_tolerance = nullptr; // wcsj
    ResultFilters* m_filters = nullptr; // Frame2
};

} // namespace checks
