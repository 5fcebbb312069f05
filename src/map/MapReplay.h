#pragma once

#include "map/CheckpointMaps.h"
#include "platform/Database.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace maps {

// The fields the replay shows of a tour record, trimmed.
struct ReplayRecord {
    QString person;          // "인원"
    QString place;           // "장소"
    QString time;            // "순찰시간"
    QString cardCode;        // "센서번호"
    QString readerAttribute; // "리더기 속성"
};

// What showing one record puts on screen.
struct ReplayFrame {
    enum class Map {
        Keep,  // the box keeps the picture it shows
        Show,  // the box shows the picture of mapPath (or keeps its own when that cannot be read)
        Clear, // the box is emptied
    };
    ReplayRecord record;
    Map map = Map::Keep;
    QString mapPath;
    // The marker's centre in twips; none: the marker is hidden.
    std::optional<QPoint> marker;
};

// A step by hand: the record it shows, or the notice at an end.
struct ReplayStep {
    std::optional<ReplayFrame> frame;
    QString notice;
};

// The replay of the records window's last query: one position over its rows,
// shared by the step timer (which shows the record at the position and then
// moves on) and the step keys (which move and then show). The position runs
// from before the first row to after the last, as a recordset's does.
class MapReplay {
public:
    static inline const QString BeginningText = QStringLiteral("시작입니다");
    static inline const QString LastText = QStringLiteral("마지막입니다");
    // The timer's interval before the first start.
    static constexpr int FirstInterval = 1000;

    // query: the records query as handed over (its SQL with its bound values).
    MapReplay(std::shared_ptr<platform::Database> db, platform::SqlQuery query, const QString& series);

    // Opening the window: reads the records; the first, when there is one.
    // The timer stays off.
    std::optional<ReplayFrame> Load();
    // "시범시작": reads the records again and shows the first (without moving
    // on), then runs the timer at `secondsPerRecord`.
    std::optional<ReplayFrame> Start(int secondsPerRecord);
    // "시범중지".
    void Stop();
    // "시범 계속": back onto the rows if the position left them, timer on.
    void Continue();
    // One tick of the timer: the record at the position, then on to the next;
    // after the last row the timer goes off and nothing is shown.
    std::optional<ReplayFrame> Tick();
    // "앞으로" and "뒤로     ".
    ReplayStep Previous();
    ReplayStep Next();

    // The timer is switched on; it fires only with an interval above 0.
    bool timerOn() const { return m_timerOn; }
    bool timerFires() const { return m_timerOn && m_interval > 0; }
    int interval() const { return m_interval; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // -1 before the first row, rowCount() after the last.
    int position() const { return m_position; }

private:
    void Open();
    bool BeforeFirst() const;
    bool AfterLast() const;
    void MoveNext();
    void MovePrevious();
    ReplayStep Step(bool forward);
    // The record at the position; `emptyPath` is what the box does for a
    // checkpoint that names no map.
    ReplayFrame Display(ReplayFrame::Map emptyPath) const;

    std::shared_ptr<platform::Database> m_db;
    platform::SqlQuery m_query;
    CheckpointMaps m_checkpoints;
    std::vector<ReplayRecord> m_rows;
    int m_position = 0;
    bool m_timerOn = false;
    int m_interval = FirstInterval;
};

} // namespace maps
