/*
 * Builds the filter frame of a result window and turns its ticked filters into result conditions
 * and back. Tick boxes make their pick lists or date and time pickers usable. The route, place and
 * person lists form a first row that is laid out again to fit the frame's width. The constructor
 * records each row list's designed geometry in m_row. LoadLists fills the lists, stores in m_whole
 * how wide their names need them to be and calls FitLists, which resizeEvent calls again on each
 * resize. Conditions reads the widgets into conditions and Show writes conditions back into them,
 * both going through ListFilters in the same order.
 */
#include "checks/ResultFilters.h"

#include "checks/CheckSources.h"
#include "checks/PlannedTime.h"
#include "checks/ResultControls.h"
#include "platform/ColumnFit.h"
#include "platform/ListFit.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>

#include <algorithm>
#include <numeric>

namespace checks {

using platform::Px;

namespace {

// Where the lists no longer fit as designed, the gaps between them close up to this.
constexpr int ReflowGapTwips = 300;

// A filter's tick box and its pick list, which is usable while the box is ticked.
QCheckBox* FilterBox(const QString& name, const QString& caption, const QPoint& at, int height, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Every filter box is 735 twips wide whatever its caption; only the left, top and height come
    // from the caller.
    box->setGeometry(Px(QRect(at.x(), at.y(), 735, height)));
    return box;
}

QComboBox* PickList(const QString& name, QCheckBox* box, const QRect& twips, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(Px(twips));
    // The list starts disabled and then follows its box's toggled signal, so a setChecked that
    // changes the box's state also enables or disables the list.
    list->setEnabled(false);
    QObject::connect(box, &QCheckBox::toggled, list, &QWidget::setEnabled);
    return list;
}

} // namespace

ResultFilters::ResultFilters(const ResultFilterSpec& spec, QWidget* parent) : QGroupBox(spec.caption, parent)
{
    setObjectName(QStringLiteral("Frame2"));
    setGeometry(Px(spec.frameTwips));
    // Makes a filter's box and list together, returns the box and writes the list through the
    // reference, so each line below fills both members of a pair.
    auto listFilter = [this, &spec](const char* name, const ResultFilterSpec::ListFilter& filter, QComboBox*& list) {
        QCheckBox* box = FilterBox(QString::fromLatin1(name), filter.caption, filter.box, spec.boxHeightTwips, this);
        list = PickList(filter.list, box, filter.listTwips, this);
        return box;
    };
    m_byRoute = listFilter("xl", spec.route, m_routes);
    m_byPlace = listFilter("dd", spec.place, m_places);
    m_byPerson = listFilter("ry", spec.person, m_persons);
    m_byState = listFilter("zt", spec.state, m_states);
    // The state list is measured like the others but is not part of m_row, so its width never
    // changes with the frame.
    new platform::ListFit(m_states);
    const std::pair<QCheckBox*, QComboBox*> row[] = {{m_byRoute, m_routes}, {m_byPlace, m_places}, {m_byPerson, m_persons}};
    for (const auto& [box, list] : row)
        m_row.push_back({box, list, new platform::ListFit(list), box->x(), list->x() - box->x(), 0, list->width()});
    for (std::size_t i = 0; i + 1 < m_row.size(); ++i)
        m_row[i].gapAfter = m_row[i + 1].box->x() - m_row[i].list->geometry().right() - 1;
    m_rowLeft = m_byRoute->x();
    // Empty lists fit as designed.
    for (const RowList& item : m_row)
        m_whole.push_back(item.designed);

    m_byTime = FilterBox(QStringLiteral("sj"), spec.timeCaption, spec.timeBox, spec.boxHeightTwips, this);
    m_fromDay = DatePicker(QStringLiteral("ksrq"), spec.fromDay, this);
    m_fromTime = TimePicker(QStringLiteral("kssjstr"), QStringLiteral("HH:mm:ss"), spec.fromTime, this);
    Label(spec.toText, spec.toLabel, this);
    m_toDay = DatePicker(QStringLiteral("jsrq"), spec.toDay, this);
    m_toTime = TimePicker(QStringLiteral("jssjstr"), QStringLiteral("HH:mm:ss"), spec.toTime, this);
    // Each of the four pickers starts disabled and follows the time box the same way the lists
    // follow theirs.
    for (QWidget* picker : std::initializer_list<QWidget*>{m_fromDay, m_fromTime, m_toDay, m_toTime}) {
        picker->setEnabled(false);
        connect(m_byTime, &QCheckBox::toggled, picker, &QWidget::setEnabled);
    }
}

void ResultFilters::LoadLists(const std::shared_ptr<platform::Database>& db, const QString& series,
                              const QStringList& states, NameLists names)
{
    // Each name list is paired with the table and column that SeriesNames reads its names from;
    // the state list is filled from `states` instead.
    const std::pair<QComboBox*, std::pair<const char*, const char*>> lists[] = {
        {m_routes, {"gtxlmc", "xlmc"}}, {m_places, {"gtnhdd", "dd"}}, {m_persons, {"gtnhry", "ry"}}};
    for (const auto& [list, source] : lists) {
        QStringList entries;
        try {
            // A database error leaves `entries` empty, so that list gets no items while the other
            // lists still load.
            entries = SeriesNames(db, QString::fromLatin1(source.first), QString::fromLatin1(source.second), series);
        } catch (const platform::DbError&) {
        }
        const bool trimmed = names == NameLists::TrimmedFirstChosen;
        for (const QString& entry : entries)
            list->addItem(trimmed ? entry.trimmed() : entry);
        // With TrimmedFirstChosen and at least one name, the first entry is chosen; otherwise
        // index -1 leaves nothing chosen and the box shows blank.
        list->setCurrentIndex(trimmed && !entries.isEmpty() ? 0 : -1);
    }
    m_states->addItems(states);
    // With no states given, nothing is chosen.
    m_states->setCurrentIndex(states.isEmpty() ? -1 : 0);
    // Measured once per load; resizing only shares out the room.
    m_whole.clear();
    for (const RowList& item : m_row)
        m_whole.push_back(std::max(item.designed, item.fit->WholeWidth()));
    FitLists();
}

bool ResultFilters::FitsAsDesigned(const std::vector<int>& whole) const
{
    // Returns false as soon as one list needs more than its designed width; a list that needs
    // exactly that width still fits.
    for (std::size_t i = 0; i < m_row.size(); ++i)
        if (whole[i] > m_row[i].designed)
            return false;
    return true;
}

int ResultFilters::RoomForLists() const
{
    // The left margin is counted twice, once at the left and once as room kept at the right. Then
    // each box-to-list offset is added, along with each gap capped at ReflowGapTwips in pixels.
    int taken = 2 * m_rowLeft;
    for (const RowList& item : m_row)
        taken += item.boxToList + std::min(item.gapAfter, Px(ReflowGapTwips));
    // This can go below zero when the frame is narrower than the fixed parts; WidthShort clamps
    // its own result.
    return width() - taken;
}

int ResultFilters::WidthShort() const
{
    const std::vector<int>& whole = m_whole;
    if (FitsAsDesigned(whole))
        return 0;
    // This is the sum of whole widths minus the room. For example, whole widths of 300, 250 and
    // 200 make 750, and against a room of 700 the frame is 50 short. When every list fits as
    // designed the answer is 0, whatever the room.
    return std::max(0, std::accumulate(whole.begin(), whole.end(), 0) - RoomForLists());
}

void ResultFilters::FitLists()
{
    // Without row lists there is nothing to place.
    if (m_row.empty())
        return;
    const std::vector<int>& whole = m_whole;
    if (FitsAsDesigned(whole)) {
        for (std::size_t i = 0; i < m_row.size(); ++i) {
            const RowList& item = m_row[i];
            // Boxes go back to their designed left edges, and each list keeps its y and height
            // while taking the designed offset and width.
            item.box->move(item.designedBox, item.box->y());
            item.list->setGeometry(item.designedBox + item.boxToList, item.list->y(), item.designed, item.list->height());
        }
        return;
    }
    // Too narrow for every name: the widest lists give way to one width, none
    // below its designed width.
    std::vector<int> designed;
    for (const RowList& item : m_row)
        designed.push_back(item.designed);
    // Each whole width is at least the designed one: where all fit, each list
    // is as wide as its names.
    const std::vector<int> widths = platform::GiveWayWidths(designed, whole, RoomForLists());
    // Lists are laid out left to right from m_rowLeft. Each next box starts past the previous list
    // plus its capped gap, the same spacing RoomForLists counted.
    int x = m_rowLeft;
    for (std::size_t i = 0; i < m_row.size(); ++i) {
        const RowList& item = m_row[i];
        item.box->move(x, item.box->y());
        item.list->setGeometry(x + item.boxToList, item.list->y(), widths[i], item.list->height());
        // right() + 1 is the first pixel past the list, so the gap is measured from there.
        x = item.list->geometry().right() + 1 + std::min(item.gapAfter, Px(ReflowGapTwips));
    }
}

void ResultFilters::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // The row refits with the widths LoadLists stored, without measuring the names again.
    FitLists();
}

void ResultFilters::SetTimeRange(const QDate& fromDay, const QDate& toDay, const QTime& timeOfDay)
{
    // Both ends get the same time of day, while the days may differ.
    m_fromDay->setDate(fromDay);
    m_toDay->setDate(toDay);
    m_fromTime->setTime(timeOfDay);
    m_toTime->setTime(timeOfDay);
}

std::vector<ResultCondition> ResultFilters::Conditions(const QString& timeColumn) const
{
    // Joins a day picker and a time picker into one date-time and writes it as CheckTimeText gives
    // it.
    auto at = [](const QDateEdit* day, const QTimeEdit* time) {
        return CheckTimeText(CheckDateTime(day->date(), time->time()));
    };
    std::vector<ResultCondition> conditions;
    if (m_byTime->isChecked())
        conditions.push_back({timeColumn, {at(m_fromDay, m_fromTime), at(m_toDay, m_toTime)}});
    for (const ListFilter& filter : ListFilters())
        if (filter.box->isChecked() && !filter.list->currentText().trimmed().isEmpty())
            conditions.push_back({QString::fromLatin1(filter.column), {filter.list->currentText()}});
    return conditions;
}

void ResultFilters::Show(const std::vector<ResultCondition>& conditions, const QString& timeColumn)
{
    // Everything is unticked first, so any filter with no matching condition ends unticked.
    m_byTime->setChecked(false);
    for (const ListFilter& filter : ListFilters())
        filter.box->setChecked(false);
    for (const ResultCondition& condition : conditions) {
        // A time condition is known by its column and exactly two values; any other shape falls
        // through to the list filters below.
        if (condition.column == timeColumn && condition.values.size() == 2) {
            // The bounds as Conditions writes them, "yyyy-MM-dd HH:mm:ss".
            const auto fromSeconds = ReadCheckSeconds(condition.values[0].toString());
            const auto toSeconds = ReadCheckSeconds(condition.values[1].toString());
            // If either bound cannot be read, the time filter stays unticked and the pickers keep
            // their values.
            if (!fromSeconds || !toSeconds)
                continue;
            // Both bounds are turned into date and time under UTC, so no local zone offset lies
            // between the seconds and what the pickers show.
            const QDateTime from = QDateTime::fromSecsSinceEpoch(*fromSeconds, Qt::UTC);
            const QDateTime to = QDateTime::fromSecsSinceEpoch(*toSeconds, Qt::UTC);
            m_fromDay->setDate(from.date());
            m_fromTime->setTime(from.time());
            m_toDay->setDate(to.date());
            m_toTime->setTime(to.time());
            m_byTime->setChecked(true);
            continue;
        }
        for (const ListFilter& filter : ListFilters()) {
            if (condition.column != QLatin1String(filter.column) || condition.values.size() != 1)
                continue;
            // findText looks for the exact, case-sensitive text by default; with duplicate entries
            // the first is chosen.
            const int entry = filter.list->findText(condition.values[0].toString());
            if (entry >= 0) {
                filter.list->setCurrentIndex(entry);
                filter.box->setChecked(true);
            }
        }
    }
}

std::vector<ResultFilters::ListFilter> ResultFilters::ListFilters() const
{
    // These column names must match both what Conditions writes and what Show compares; the state
    // list maps to "khzt".
    return {{m_byRoute, m_routes, "xlmc"}, {m_byPlace, m_places, "dd"}, {m_byPerson, m_persons, "ry"},
            {m_byState, m_states, "khzt"}};
}

} // namespace checks
