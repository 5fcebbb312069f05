#pragma once

#include <QString>

class QDateEdit;
class QDateTimeEdit;
class QTimeEdit;
class QWidget;

namespace platform {

// The program's date and time boxes. Each is at least as wide as its whole
// value in its display format, moving the controls beside it to the right
// when it has to grow; and a single click selects the part under the pointer
// (year, month, hour, ...), so that digits typed next replace that part.
// Boxes with a date open a calendar from their arrow.
QDateEdit* NewDateBox(const QString& name, const QString& format, QWidget* parent);
QTimeEdit* NewTimeBox(const QString& name, const QString& format, QWidget* parent);
QDateTimeEdit* NewDateTimeBox(const QString& name, const QString& format, QWidget* parent);

} // namespace platform
