#pragma once

#include <QRect>
#include <QString>

class QDateEdit;
class QTimeEdit;
class QWidget;

// The pickers and labels of the result windows' frames, placed in twips.
namespace checks {

QDateEdit* DatePicker(const QString& name, const QRect& twips, QWidget* parent);
QTimeEdit* TimePicker(const QString& name, const QString& format, const QRect& twips, QWidget* parent);

void Label(const QString& text, const QRect& twips, QWidget* parent);

} // namespace checks
