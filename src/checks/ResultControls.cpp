/*
 * Builds the date and time pickers and the text labels that the result windows place inside their
 * frames. Each twip rectangle is turned into pixels by Px before the geometry is set, and the
 * parent widget gets every control made here.
 */
#include "checks/ResultControls.h"

#include "platform/DateTimeBox.h"
#include "platform/Twips.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

namespace checks {

using platform::Px;

QDateEdit* DatePicker(const QString& name, const QRect& twips, QWidget* parent)
{
    // The date format is fixed here, while TimePicker takes its format from the caller.
    QDateEdit* picker = platform::NewDateBox(name, QStringLiteral("yyyy-MM-dd"), parent);
    picker->setGeometry(Px(twips));
    return picker;
}

QTimeEdit* TimePicker(const QString& name, const QString& format, const QRect& twips, QWidget* parent)
{
    QTimeEdit* picker = platform::NewTimeBox(name, format, parent);
    picker->setGeometry(Px(twips));
    return picker;
}

void Label(const QString& text, const QRect& twips, QWidget* parent)
{
    (new QLabel(text, parent))->setGeometry(Px(twips));
}

} // namespace checks
