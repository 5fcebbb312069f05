#include "platform/ColumnFit.h"

#include "platform/Twips.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QToolTip>

#include <algorithm>
#include <numeric>
#include <cmath>

namespace platform {

namespace {

// The width a cell of `view` needs to show whole a text `advance` wide: the
// item delegate draws the text inside a margin on each side and elides what
// does not fit; the grid line takes one pixel of the column.
int CellWidth(const QWidget* view, qreal advance)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return int(std::ceil(advance)) + 2 * margin + 1;
}

} // namespace

// Long lists are ranked by the sum of their characters' advances, which
// differs from the laid-out text only by kerning (which mostly narrows it);
// the few texts at the top are laid out to catch a pair that kerning widens.
qreal WidestAdvance(const QFontMetricsF& metrics, const QSet<QString>& texts)
{
    constexpr qsizetype LaidOutAll = 64;
    constexpr size_t LaidOutTop = 16;
    qreal widest = 0;
    if (texts.size() <= LaidOutAll) {
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest;
    }
    QHash<char16_t, qreal> advances;
    std::vector<std::pair<qreal, const QString*>> ranked;
    ranked.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        qreal sum = 0;
        for (const QChar ch : text) {
            if (ch.isSurrogate()) {
                sum = metrics.horizontalAdvance(text);
                break;
            }
            auto known = advances.constFind(ch.unicode());
            if (known == advances.constEnd())
                known = advances.insert(ch.unicode(), metrics.horizontalAdvance(ch));
            sum += *known;
        }
        ranked.emplace_back(sum, &text);
    }
    const size_t top = std::min(LaidOutTop, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(top), ranked.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    widest = ranked.front().first;
    for (size_t i = 0; i < top; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(*ranked[i].second));
    return widest;
}

bool ShowCutEntry(QAbstractItemView* view, QEvent* event,
                  const std::function<bool(const QModelIndex& index, const QString& text, const QRect& place)>& cut)
{
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = view->indexAt(help->pos());
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect place = view->visualRect(index);
    if (text.isEmpty() || !cut(index, text, place))
        return false;
    QToolTip::showText(help->globalPos(), text, view->viewport(), place);
    return true;
}

ColumnFit::ColumnFit(QTableView* view)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_header(view->horizontalHeader())
    , m_headerViewport(view->horizontalHeader()->viewport())
{
    view->viewport()->installEventFilter(this);
    QHeaderView* header = view->horizontalHeader();
    header->viewport()->installEventFilter(this);
    // The row numbers widen as rows come, which narrows the room beside them
    // without a resize event reaching the viewport.
    // A window closing hides its headers too, which says the same: nothing to fit then.
    connect(view->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] {
        if (m_viewport && m_viewport->window()->isVisible())
            Apply();
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Only a drag (or a double-click on a divider) is the user's; the
        // grid's own resizes come while no button is down over the heading.
        if (m_applying || !m_headerPressed || size <= 0 || column < 0)
            return;
        if (column >= int(m_userWidths.size()))
            m_userWidths.resize(size_t(column) + 1, 0);
        m_userWidths[size_t(column)] = size;
    });
    ModelChanged();
}

void ColumnFit::SetStarts(ColumnStarts starts)
{
    m_starts = std::move(starts);
    Apply();
}

bool ColumnFit::userSized(int column) const
{
    return column >= 0 && column < int(m_userWidths.size()) && m_userWidths[size_t(column)] > 0;
}

void ColumnFit::ModelChanged()
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = m_view->model();
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnFit::Refit);
        // Row headings set no column's width; their own width narrows the room
        // through the vertical header's geometry, which the constructor follows.
        connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
            if (orientation == Qt::Horizontal)
                Apply();
        });
        connect(m_model, &QAbstractItemModel::columnsInserted, this, &ColumnFit::Refit);
        connect(m_model, &QAbstractItemModel::columnsRemoved, this, &ColumnFit::Refit);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid())
                return;
            Measure(first, last, 0, int(m_content.size()) - 1);
            Apply();
        });
        // A grid filled cell by cell sends one change per cell: only that
        // cell's column is measured again.
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    Measure(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
                    Apply();
                });
    }
    Refit();
}

void ColumnFit::Refit()
{
    if (!m_viewport || !m_header)
        return;
    m_content.assign(m_model ? size_t(m_model->columnCount()) : 0, -1);
    Apply();
}

void ColumnFit::Measure(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    if (!m_model || !m_viewport || !m_header)
        return;
    const int last = std::min(lastColumn, int(m_content.size()) - 1);
    for (int column = std::max(firstColumn, 0); column <= last; ++column)
        if (m_content[size_t(column)] >= 0)
            MeasureColumn(column, firstRow, lastRow);
}

void ColumnFit::MeasureColumn(int column, int firstRow, int lastRow)
{
    QSet<QString> texts;
    for (int row = std::max(firstRow, 0); row <= lastRow; ++row)
        texts.insert(m_model->index(row, column).data(Qt::DisplayRole).toString());
    texts.remove(QString());
    const qreal widest = WidestAdvance(QFontMetricsF(m_view->font()), texts);
    const int needed = widest > 0 ? CellWidth(m_view, widest) : 0;
    m_content[size_t(column)] = std::max(m_content[size_t(column)], needed);
}

void ColumnFit::Apply()
{
    if (!m_model || !m_viewport || !m_header)
        return;
    QHeaderView* header = m_view->horizontalHeader();
    const int columns = m_model->columnCount();

    // The designed widths, and which columns show.
    std::vector<int> start(size_t(columns), 0);
    for (int column = 0; column < columns; ++column) {
        const bool listed = column < int(m_starts.twips.size());
        const int twips = listed ? m_starts.twips[size_t(column)] : m_starts.othersTwips;
        if (listed) {
            m_applying = true;
            m_view->setColumnHidden(column, twips == 0);
            m_applying = false;
        }
        if (!m_view->isColumnHidden(column))
            start[size_t(column)] = twips > 0 ? Px(twips) : header->defaultSectionSize();
    }

    // Designed for a grid of another width: columns that would overflow the
    // grid's room share it in their designed proportions.
    const int room = m_view->viewport()->width();
    int sum = 0;
    for (int width : start)
        sum += width;
    const bool shares = m_starts.designRoomTwips > 0 && sum > 0 && room > 0;
    if (shares && sum > room && room < Px(m_starts.designRoomTwips))
        for (int& width : start)
            width = int(width * (double(room) / sum));

    // Columns shown for the first time since the grid was filled are measured now.
    if (int(m_content.size()) < columns)
        m_content.resize(size_t(columns), -1);
    for (int column = 0; column < columns; ++column)
        if (m_content[size_t(column)] < 0 && !m_view->isColumnHidden(column)) {
            m_content[size_t(column)] = 0;
            MeasureColumn(column, 0, m_model->rowCount() - 1);
        }

    std::vector<int> width(size_t(columns), 0);
    // One column at most fills the grid; a longer text shows in the tooltip.
    const int cap = room;
    int lastShown = -1;
    int used = 0;
    int sharing = 0; // the designed widths of the columns the user has not sized
    for (int column = 0; column < columns; ++column) {
        if (m_view->isColumnHidden(column))
            continue;
        lastShown = column;
        const int content = std::max(m_content[size_t(column)], header->sectionSizeHint(column));
        int w = std::max(start[size_t(column)], std::min(content, std::max(cap, start[size_t(column)])));
        if (userSized(column))
            w = m_userWidths[size_t(column)];
        else
            sharing += start[size_t(column)];
        width[size_t(column)] = w;
        used += w;
    }
    // What a grid enlarged past its design has left over goes to the columns
    // in their designed proportions, so they spread over the grid.
    const int spare = shares ? std::min(room - used, room - Px(m_starts.designRoomTwips)) : 0;
    if (spare > 0 && sharing > 0) {
        for (int column = 0; column < columns; ++column)
            if (width[size_t(column)] > 0 && !userSized(column)) {
                const int more = int(double(spare) * start[size_t(column)] / sharing);
                width[size_t(column)] += more;
                used += more;
            }
    }
    if (m_starts.lastFills && lastShown >= 0 && !userSized(lastShown) && used < room)
        width[size_t(lastShown)] += room - used;
    if (m_starts.fitsRoom && used > room) {
        GiveWay(width, room);
        // Names that gave way keep their start and their end: two that
        // differ only at the end still look apart.
        m_view->setTextElideMode(Qt::ElideMiddle);
    }

    m_applying = true;
    for (int column = 0; column < columns; ++column)
        if (width[size_t(column)] > 0 && m_view->columnWidth(column) != width[size_t(column)])
            m_view->setColumnWidth(column, width[size_t(column)]);
    m_applying = false;
}

std::vector<int> GiveWayWidths(const std::vector<int>& floor, const std::vector<int>& need, int room)
{
    const auto widths = [&](int level) {
        std::vector<int> at(need.size());
        for (std::size_t i = 0; i < need.size(); ++i)
            at[i] = std::max(floor[i], std::min(need[i], level));
        return at;
    };
    const auto total = [&](int level) {
        const std::vector<int> at = widths(level);
        return std::accumulate(at.begin(), at.end(), 0);
    };
    int low = 0;
    int high = need.empty() ? 0 : *std::max_element(need.begin(), need.end());
    while (low < high) {
        const int level = (low + high + 1) / 2;
        if (total(level) <= room)
            low = level;
        else
            high = level - 1;
    }
    return widths(low);
}

void ColumnFit::GiveWay(std::vector<int>& width, int room) const
{
    // Each column the user has not sized needs its widest text and keeps at
    // least its heading; the widest come down to one width that fills the
    // room, and what is left goes back towards the widths they had.
    QHeaderView* header = m_view->horizontalHeader();
    const int columns = int(width.size());
    std::vector<int> need(size_t(columns), 0);
    std::vector<int> floor(size_t(columns), 0);
    int fixed = 0;
    for (int column = 0; column < columns; ++column) {
        if (width[size_t(column)] <= 0)
            continue;
        if (userSized(column)) {
            fixed += width[size_t(column)];
            continue;
        }
        floor[size_t(column)] = header->sectionSizeHint(column);
        need[size_t(column)] = std::max(m_content[size_t(column)], floor[size_t(column)]);
    }
    // Hidden and user-sized columns need nothing and get nothing here.
    const std::vector<int> fit = GiveWayWidths(floor, need, room - fixed);
    const int left = room - fixed - std::accumulate(fit.begin(), fit.end(), 0);
    int cut = 0;
    for (int column = 0; column < columns; ++column)
        if (need[size_t(column)] > 0)
            cut += width[size_t(column)] - fit[size_t(column)];
    for (int column = 0; column < columns; ++column) {
        if (need[size_t(column)] <= 0)
            continue;
        const int back = cut > 0 && left > 0
            ? int(double(left) * (width[size_t(column)] - fit[size_t(column)]) / cut)
            : 0;
        width[size_t(column)] = fit[size_t(column)] + back;
    }
}

bool ColumnFit::ShowWholeText(QEvent* event)
{
    return ShowCutEntry(m_view, event, [this](const QModelIndex&, const QString& text, const QRect& cell) {
        return CellWidth(m_view, QFontMetricsF(m_view->font()).horizontalAdvance(text)) > cell.width();
    });
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_viewport || !m_header)
        return QObject::eventFilter(watched, event);
    if (watched == m_viewport) {
        if (event->type() == QEvent::Resize)
            Apply();
        else if (event->type() == QEvent::ToolTip && ShowWholeText(event))
            return true;
    } else if (watched == m_headerViewport) {
        // Compared, never asked: events still come while the view is destroyed.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_headerPressed = true;
            break;
        case QEvent::MouseButtonRelease:
            m_headerPressed = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
