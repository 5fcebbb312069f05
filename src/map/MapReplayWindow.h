#pragma once

#include "map/MapReplay.h"
#include "platform/GrowingDialog.h"

#include <optional>

class QLineEdit;
class QSlider;
class QTimer;

namespace maps {

class MapBox;

// "전자지도 시범", the map replay: the records of the records window's last
// query, one at a time in the query's order, with the map of each record's
// checkpoint and a marker where the checkpoint lies on it; stepped by a timer
// at 0 to 10 seconds a record, or by hand.
class MapReplayWindow : public platform::GrowingDialog {
    Q_OBJECT
public:
    explicit MapReplayWindow(QWidget* parent = nullptr);

    // The toolbar's command for a key; any other key does nothing.
    void RunKey(const QString& key);
    // One tick of the step timer.
    void Timer1_Timer();

    MapBox& map() { return *m_map; }

private:
    void StartReplay();
    void StopReplay();
    void ContinueReplay();
    void ShowPreviousRecord();
    void ShowNextRecord();
    void CloseForm();
    void Show(const ReplayFrame& frame);
    void Step(const ReplayStep& step);
    // Runs the timer as the replay has it: switched on and above 0 ms.
    void SyncTimer(bool restart);

    MapReplay m_replay;

    MapBox* m_map = nullptr;      // Picture1 with Shape1
    QTimer* m_timer = nullptr;    // Timer1
    QLineEdit* m_fields[5] = {};  // Text1 to Text5
    QSlider* m_speed = nullptr;   // Slider1
};

} // namespace maps
