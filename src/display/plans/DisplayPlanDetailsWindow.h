#pragma once

#include "platform/GrowingDialog.h"

class QTableWidget;

namespace displayplans {

// The timetable of one display-reader plan, every stop of every line with
// its due time, the rows of the handed-over route marked. Reads only.
class DisplayPlanDetailsWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit DisplayPlanDetailsWindow(QWidget* parent = nullptr);

private:
    QTableWidget* m_grid = nullptr; // MSHFlexGrid1
};

} // namespace displayplans
