#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QEvent;
class QListView;
class QWidget;

namespace platform {

// The width a list or a drop-down list needs to show each of its entries
// whole: the texts measured with the font as the grids' columns are
// (WidestAdvance), with what the style draws beside them (check box, frame,
// scroll bar, arrow). An entry that its widget still cuts shows whole in a
// tooltip.
class ListFit : public QObject {
    Q_OBJECT
public:
    explicit ListFit(QListView* list);
    explicit ListFit(QComboBox* chooser);

    // The widget's width that shows its widest entry whole; 0 without entries.
    int WholeWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width of the widget that shows an entry `advance` wide whole.
    int WidthFor(qreal advance) const;
    bool ShowListEntry(QEvent* event);
    bool ShowChosenEntry(QEvent* event);

    QPointer<QListView> m_list;
    QPointer<QComboBox> m_chooser;
    QPointer<QWidget> m_watched; // the list's viewport, or the chooser
};

} // namespace platform
