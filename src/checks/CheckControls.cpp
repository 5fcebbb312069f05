/*
 * Builds the pickers and labels of the check windows as children of `parent`, each placed by
 * passing its twip rectangle through Px. Qt's parent ownership frees them along with the parent.
 */
#include "checks/CheckControls.h"

#include "platform/Twips.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

namespace checks {

using platform::Px;

QDateEdit* DatePicker(const QString& name, const QRect& twips, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    picker->setGeometry(Px(twips));
    return picker;
}

QTimeEdit* TimePicker(const QString& name, const QString& format, const QRect& twips, QWidget* parent)
{
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(name);
    // The caller chooses the display format, and unlike the date picker no calendar popup is set.
    picker->setDisplayFormat(format);
    picker->setGeometry(Px(twips));
    return picker;
}

void Label(const QString& text, const QRect& twips, QWidget* parent)
{
    (new QLabel(text, parent))->setGeometry(Px(twips));
}

} // namespace checks
