#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

// What a control shows, as the eye would judge it: a chooser's field, and the
// tooltip where the pointer rests.

// Whether the chooser's field holds `text` whole in the chooser's font.
inline bool FieldHoldsWhole(const QComboBox& chooser, const QString& text)
{
    QStyleOptionComboBox option;
    option.initFrom(&chooser);
    const QRect field =
        chooser.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &chooser);
    return QFontMetricsF(chooser.font()).horizontalAdvance(text) <= field.width() - 2;
}

// The pointer rests at `point` of `at`: the widget shows its tooltip, if any.
inline void ShowToolTip(QWidget& at, const QPoint& point)
{
    QHelpEvent help(QEvent::ToolTip, point, at.mapToGlobal(point));
    QApplication::sendEvent(&at, &help);
}
