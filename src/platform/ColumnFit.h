#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QEvent;
class QFontMetricsF;
class QRect;
class QModelIndex;
class QTableView;
class QWidget;

namespace platform {

// The designed column widths of a grid, in twips.
struct ColumnStarts {
    // By column: 0 hides the column, below 0 leaves the grid's default width.
    std::vector<int> twips;
    // Columns past the list: their width (below 0: the grid's default), and
    // they keep whatever hidden state the grid gave them.
    int othersTwips = -1;
    // The width of the grid the widths were designed for: the columns share
    // the room the grid has in that proportion, so they fit beside the row
    // numbers and grow with an enlarged grid. 0: the widths stay as given.
    int designRoomTwips = 0;
    // The last shown column reaches the grid's right edge.
    bool lastFills = false;
    // Every column stays in view: where the texts need more than the grid's
    // room, the widest columns give way to one width, their cut texts shown
    // whole in the tooltip.
    bool fitsRoom = false;
};

// Where columns or lists that need `need` and keep at least `floor` must share
// `room`: their widths max(floor, min(need, level)) at the highest level at
// which they together take no more than room. The widest give way to one
// width; each has what it needs when all fit, its floor when not even the
// floors fit.
std::vector<int> GiveWayWidths(const std::vector<int>& floor, const std::vector<int>& need, int room);

// The advance of the widest of `texts` in the font of `metrics`, as the grids
// and lists measure what they must show whole; fast for long lists.
qreal WidestAdvance(const QFontMetricsF& metrics, const QSet<QString>& texts);

// Answers a tooltip event over `view`: the entry under it shows its whole
// text when `cut` finds the entry's place too narrow for it (and the entry has
// no tooltip of its own). False when no tooltip was shown.
bool ShowCutEntry(QAbstractItemView* view, QEvent* event,
                  const std::function<bool(const QModelIndex& index, const QString& text, const QRect& place)>& cut);

// Every column `twips` wide, in a grid designed `designRoomTwips` wide.
inline ColumnStarts EveryColumn(int twips, int designRoomTwips)
{
    ColumnStarts starts;
    starts.othersTwips = twips;
    starts.designRoomTwips = designRoomTwips;
    return starts;
}

// The column widths of one grid: a column starts at its designed width and
// grows to hold its heading and every text it shows (measured with the
// font's metrics, up to the grid's width); a width the user drags
// stays for the grid's life, whatever is listed later. A cell too narrow
// for its text shows the text whole in a tooltip.
class ColumnFit : public QObject {
    Q_OBJECT
public:
    // Follows the view's current model; a view that gets another model calls ModelChanged.
    explicit ColumnFit(QTableView* view);

    void SetStarts(ColumnStarts starts);
    const ColumnStarts& starts() const { return m_starts; }
    // The view took another model.
    void ModelChanged();
    // Sets every column's width anew from what the grid holds now.
    void Refit();

    // Whether the user has set this column's width.
    bool userSized(int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widens the measured columns among these to the texts of these rows.
    void Measure(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void MeasureColumn(int column, int firstRow, int lastRow);
    void Apply();
    // Narrows the widest of these column widths until they fit `room`.
    void GiveWay(std::vector<int>& width, int room) const;
    bool ShowWholeText(QEvent* event);

    QTableView* m_view;
    // Gone before the model while the view is destroyed: nothing is fitted then.
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_headerViewport;
    QPointer<QAbstractItemModel> m_model;
    ColumnStarts m_starts;
    // The width the widest text of each column needs, in pixels; -1 for a
    // column not measured since the grid was filled.
    std::vector<int> m_content;
    // Widths the user set, by column; 0 where none.
    std::vector<int> m_userWidths;
    bool m_applying = false;
    bool m_headerPressed = false;
};

} // namespace platform
