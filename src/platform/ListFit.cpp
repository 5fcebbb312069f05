/*
 * Measures how wide a QListView or QComboBox must be to show its widest entry whole, and shows a
 * cut entry in a tooltip. Each constructor parents the object to the widget and sets exactly one
 * of m_list and m_chooser; every method branches on which one is set. WholeWidth gathers the
 * distinct entry texts, takes the widest advance via WidestAdvance and passes it to WidthFor,
 * which adds the widget's own decorations. ShowChosenEntry reuses WidthFor to judge whether the
 * current text is cut.
 */
#include "platform/ListFit.h"

#include "platform/ColumnFit.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <cmath>

namespace platform {

ListFit::ListFit(QListView* list) : QObject(list), m_list(list), m_watched(list->viewport())
{
    // Tooltip events over a list's items arrive at its viewport, not at the view.
    list->viewport()->installEventFilter(this);
}

ListFit::ListFit(QComboBox* chooser) : QObject(chooser), m_chooser(chooser), m_watched(chooser)
{
    chooser->installEventFilter(this);
}

int ListFit::WholeWidth() const
{
    // A set, so repeated texts are measured once.
    QSet<QString> texts;
    if (m_list && m_list->model()) {
        const QAbstractItemModel* model = m_list->model();
        // Only rows directly under the root, in the view's model column, are counted.
        for (int row = 0; row < model->rowCount(m_list->rootIndex()); ++row)
            texts.insert(model->index(row, m_list->modelColumn(), m_list->rootIndex()).data().toString());
    } else if (m_chooser) {
        for (int i = 0; i < m_chooser->count(); ++i)
            texts.insert(m_chooser->itemText(i));
    }
    if (texts.isEmpty())
        return 0;
    const QWidget* widget = m_list ? static_cast<QWidget*>(m_list) : m_chooser;
    return WidthFor(WidestAdvance(QFontMetricsF(widget->font()), texts));
}

int ListFit::WidthFor(qreal advance) const
{
    // Rounded up, so 87.3 pixels of text needs 88.
    const int text = int(std::ceil(advance));
    if (m_list) {
        // Beside its text an entry has what the delegate draws for the first
        // one (check box, margins); the list adds its frame and, as it may
        // scroll, the room of its vertical scroll bar.
        const QModelIndex first = m_list->model()->index(0, m_list->modelColumn(), m_list->rootIndex());
        const qreal firstText = QFontMetricsF(m_list->font()).horizontalAdvance(first.data().toString());
        // The first entry's hint minus its text width gives the decoration, taken to be the same
        // for every row. Example: hint 120, text 88, so beside is 32.
        const int beside = m_list->sizeHintForIndex(first).width() - int(std::ceil(firstText));
        const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list->verticalScrollBar());
        // Example: 88 + 32 + 2×1 + 16 = 138.
        return text + beside + 2 * m_list->frameWidth() + scrollBar;
    }
    // The label is drawn a pixel inside the edit field on each side.
    QStyleOptionComboBox option;
    option.initFrom(m_chooser);
    option.editable = m_chooser->isEditable();
    option.frame = m_chooser->hasFrame();
    // The style adds the arrow, frame and margins around these contents.
    const QSize contents(text + 2, m_chooser->fontMetrics().height());
    return m_chooser->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, m_chooser).width();
}

bool ListFit::ShowListEntry(QEvent* event)
{
    return ShowCutEntry(m_list, event, [this](const QModelIndex& index, const QString&, const QRect& place) {
        const int right = place.left() + m_list->sizeHintForIndex(index).width();
        // An entry counts as cut when it starts left of the viewport or its hinted right edge
        // passes the viewport's width.
        return place.left() < 0 || right > m_list->viewport()->width();
    });
}

bool ListFit::ShowChosenEntry(QEvent* event)
{
    const QString text = m_chooser->currentText();
    // A tooltip the chooser already has takes precedence. Empty or fitting text returns false, so
    // normal handling runs.
    if (!m_chooser->toolTip().isEmpty() || text.isEmpty()
        || WidthFor(QFontMetricsF(m_chooser->font()).horizontalAdvance(text)) <= m_chooser->width())
        return false;
    // The event is a ToolTip, so it is a QHelpEvent.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, m_chooser);
    return true;
}

bool ListFit::eventFilter(QObject* watched, QEvent* event)
{
    // Compared, never asked: events still come while the widget is destroyed.
    if (event->type() == QEvent::ToolTip && m_watched && watched == m_watched
        && (m_list ? ShowListEntry(event) : ShowChosenEntry(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace platform
