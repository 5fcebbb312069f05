#include "map/MapReplay.h"

#include "records/RecordQuery.h"

namespace maps {

MapReplay::MapReplay(std::shared_ptr<platform::Database> db, platform::SqlQuery query, const QString& series)
    : m_db(std::move(db))
    , m_query(std::move(query))
    , m_checkpoints(m_db, series)
{
}

void MapReplay::Open()
{
    m_rows.clear();
    m_position = 0;
    if (!m_db || m_query.sql.trimmed().isEmpty())
        return;
    platform::QueryRows result;
    try {
        result = platform::ReadAll(m_db, m_query);
    } catch (const platform::DbError&) {
        return; // a query that cannot be run replays nothing
    }
    // The handed query is the records window's grid query: its aliases name the fields.
    using namespace records::RecordColumn;
    const auto column = [&](const QString& alias) { return result.columns.indexOf(alias); };
    const qsizetype person = column(Person), place = column(Place), time = column(Time), card = column(Card),
                    reader = column(Attribute);
    const auto field = [](const QVariantList& row, qsizetype index) {
        return index < 0 ? QString() : row.value(index).toString().trimmed();
    };
    m_rows.reserve(result.rows.size());
    for (const QVariantList& row : result.rows)
        m_rows.push_back({field(row, person), field(row, place), field(row, time), field(row, card), field(row, reader)});
}

bool MapReplay::BeforeFirst() const
{
    return m_rows.empty() || m_position < 0;
}

bool MapReplay::AfterLast() const
{
    return m_rows.empty() || m_position >= rowCount();
}

// Moving past an end is refused, as a recordset refuses it; the step is skipped.
void MapReplay::MoveNext()
{
    if (!AfterLast())
        ++m_position;
}

void MapReplay::MovePrevious()
{
    if (!BeforeFirst())
        --m_position;
}

ReplayFrame MapReplay::Display(ReplayFrame::Map emptyPath) const
{
    ReplayFrame frame;
    frame.record = m_rows[static_cast<size_t>(m_position)];
    std::optional<CheckpointSpot> spot;
    try {
        spot = m_checkpoints.Find(frame.record.place);
    } catch (const platform::DbError&) {
        // A lookup that fails finds no checkpoint.
    }
    if (!spot) {
        frame.map = ReplayFrame::Map::Clear;
        return frame;
    }
    frame.marker = spot->centre;
    if (spot->mapPath.isEmpty()) {
        frame.map = emptyPath;
    } else {
        frame.map = ReplayFrame::Map::Show;
        frame.mapPath = spot->mapPath;
    }
    return frame;
}

std::optional<ReplayFrame> MapReplay::Load()
{
    m_timerOn = false;
    Open();
    if (m_rows.empty())
        return std::nullopt;
    return Display(ReplayFrame::Map::Keep);
}

std::optional<ReplayFrame> MapReplay::Start(int secondsPerRecord)
{
    Open();
    std::optional<ReplayFrame> frame;
    if (!m_rows.empty())
        frame = Display(ReplayFrame::Map::Keep);
    m_interval = secondsPerRecord * 1000;
    m_timerOn = true;
    return frame;
}

void MapReplay::Stop()
{
    m_timerOn = false;
}

void MapReplay::Continue()
{
    if (BeforeFirst())
        MoveNext();
    if (AfterLast())
        MovePrevious();
    m_timerOn = true;
}

std::optional<ReplayFrame> MapReplay::Tick()
{
    if (AfterLast()) {
        m_timerOn = false;
        return std::nullopt;
    }
    ReplayFrame frame = Display(ReplayFrame::Map::Clear);
    MoveNext();
    return frame;
}

ReplayStep MapReplay::Previous()
{
    return Step(false);
}

ReplayStep MapReplay::Next()
{
    return Step(true);
}

// The step keys are mirror images: move one row, and when that leaves the
// rows (or they were left already), move back onto them with the end's notice.
ReplayStep MapReplay::Step(bool forward)
{
    const auto pastEnd = [&] { return forward ? AfterLast() : BeforeFirst(); };
    if (!pastEnd()) {
        forward ? MoveNext() : MovePrevious();
        if (!pastEnd())
            return {Display(ReplayFrame::Map::Keep), {}};
    }
    forward ? MovePrevious() : MoveNext();
    return {std::nullopt, forward ? LastText : BeginningText};
}

} // namespace maps
