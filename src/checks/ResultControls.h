#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;
class QWidget;

// The controls of the result windows' run and filter frames, placed in twips.
namespace checks {

QDateEdit* DatePicker(const QString& name, const QRect& twips, QWidget* parent);
QTimeEdit* TimePicker(const QString& name, const QString& format, const QRect& twips, QWidget* parent);

// A filter's tick box and its pick list, which is usable while the box is ticked.
QCheckBox* FilterBox(const QString& name, const QString& caption, int left, int top, QWidget* parent,
                     int heightTwips = 315);
QComboBox* PickList(const QString& name, QCheckBox* box, const QRect& twips, QWidget* parent);

void Label(const QString& text, const QRect& twips, QWidget* parent);

} // namespace checks
