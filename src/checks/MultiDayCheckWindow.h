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

private:
    void ReloadGrid();
};

} // namespace checks
