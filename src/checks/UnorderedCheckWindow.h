#pragma once

#include "checks/ResultWindow.h"

class QDateEdit;

namespace checks {

// "무계획 설치", the window of the unordered plan check: the range of days
// and every row of the last run, merged by route and window.
class UnorderedCheckWindow : public ResultWindow {
    Q_OBJECT
public:
    explicit UnorderedCheckWindow(QWidget* parent = nullptr);

protected:
    void OnButton(int position) override;
    void OnColumnSorted(int column) override;

private:
    static QStringList ListOrder();
    void ReloadGrid();
    // The rows of print and export.
    ResultRows PrintedRows() const;

    QDateEdit* m_firstDay = nullptr; // kssjstr
    QDateEdit* m_lastDay = nullptr;  // jssjstr
};

} // namespace checks
