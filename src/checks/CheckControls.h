#pragma once

#include <QRect>
#include <QString>

class QDateEdit;
class QTimeEdit;
class QWidget;

// The pickers and labels of the check windows, placed in twips.
namespace checks {

QDateEdit* DatePicker(const QString& name, const QRect& twips, QWidget* parent); // "yyyy-MM-dd"
QTimeEdit* TimePicker(const QString& name, const QString& format, const QRect& twips, QWidget* parent);
void Label(const QString& text, const QRect& twips, QWidget* parent);

} // namespace checks
