#pragma once

#include "checks/ResultWindow.h"

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

namespace checks {
class ResultFilters;
}

namespace displayassessment {

// "셕뺍옘뵙", the window of the display reader's plan assessment: the days,
// the plans, the tolerance and the kind of a run; the filters by route,
// place, person, planned time and state; and the rows of the last run, which
// it prints, exports and deletes as they are listed.
class AssessmentWindow : public checks::ResultWindow {
    Q_OBJECT
public:
    explicit AssessmentWindow(QWidget* parent = nullptr);

protected:
    void OnButton(int position) override;

private:
    void BuildParameters();
    void BuildFilters();
    void LoadFilterLists();
    void RunPlanCheck();
    void BuildFilterClause();
    // Lists the rows of FilterClause, sorted by the grid column `sortColumn` (none: in its order).
    void ReloadGrid(int sortColumn);
    void DeleteAllRows();
    // The nine result columns under their captions, as print and export
    // list them, of the rows listed, in their order.
    checks::ResultRows PrintedRows() const;

    QDateEdit* m_firstDay = nullptr;  // ksjh
    QDateEdit* m_lastDay = nullptr;   // jsjh
    QComboBox* m_plans = nullptr;     // Combo5
    QTimeEdit* m_tolerance = nullptr; // wcsj
    QRadioButton* m_ordered = nullptr;   // Option1
    QRadioButton* m_unordered = nullptr; // Option2
    checks::ResultFilters* m_filters = nullptr; // Frame2

    // FilterClause: the conditions and the order of the rows listed,
    // printed, exported and deleted; empty at every opening. A double-click
    // sorts the grid, and print and export with it, until a search or a run
    // lists the rows in this order again.
    platform::SqlQuery m_filter;
    QStringList m_order;
};

} // namespace displayassessment
