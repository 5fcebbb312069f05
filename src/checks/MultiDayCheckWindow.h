#pragma once

#include "checks/ResultWindow.h"

namespace checks {

// "멀티데이 계획실시", the window of the multi-day plan check: every row of
// the last run, merged by route and days.
class MultiDayCheckWindow : public ResultWindow {
    Q_OBJECT
public:
    explicit MultiDayCheckWindow(QWidget* parent = nullptr);

protected:
    void OnButton(int position) override;
    void OnColumnSorted(int column) override;

private:
    void ReloadGrid();

    // The grid column of the last double-click, by which print and export
    // sort as the grid does; none at every opening (no order asked for).
    int m_sortColumn = -1;
};

} // namespace checks
