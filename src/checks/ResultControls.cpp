#include "checks/ResultControls.h"

#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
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
    picker->setDisplayFormat(format);
    picker->setGeometry(Px(twips));
    return picker;
}

QCheckBox* FilterBox(const QString& name, const QString& caption, int left, int top, QWidget* parent,
                     int heightTwips)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(Px(QRect(left, top, 735, heightTwips)));
    return box;
}

QComboBox* PickList(const QString& name, QCheckBox* box, const QRect& twips, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(Px(twips));
    list->setEnabled(false);
    QObject::connect(box, &QCheckBox::toggled, list, &QWidget::setEnabled);
    return list;
}

void Label(const QString& text, const QRect& twips, QWidget* parent)
{
    (new QLabel(text, parent))->setGeometry(Px(twips));
}

} // namespace checks
