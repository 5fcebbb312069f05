#include "platform/DateTimeBox.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimeEdit>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The least room kept between a grown box and the controls beside it.
constexpr int MovedGap = 4;

bool SameRow(const QRect& a, const QRect& b)
{
    return a.top() < b.bottom() && b.top() < a.bottom();
}

// A control that grew to the right moves the controls that stand to its
// right on its row and that it now covers or almost touches to MovedGap
// beyond its edge; a moved control does the same to those beside it.
void MakeRoomBeside(QWidget* grown)
{
    QWidget* parent = grown->parentWidget();
    if (!parent)
        return;
    // The controls to its right, from left to right as they were laid out.
    std::vector<QWidget*> right;
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != grown && !sibling->isWindow() && sibling->x() > grown->x())
            right.push_back(sibling);
    std::stable_sort(right.begin(), right.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });

    std::vector<QWidget*> moved {grown};
    for (QWidget* control : right) {
        int least = control->x();
        for (const QWidget* mover : moved)
            if (SameRow(mover->geometry(), control->geometry()))
                least = std::max(least, mover->x() + mover->width() + MovedGap);
        if (least > control->x()) {
            control->move(least, control->y());
            moved.push_back(control);
        }
    }
}

bool InLayout(QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

// Watches one box: fits its width when it is shown, and turns a single
// click into a chosen part.
class DateTimeBoxAid : public QObject {
public:
    explicit DateTimeBoxAid(QDateTimeEdit* box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        if (auto* text = box->findChild<QLineEdit*>())
            text->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box) {
            if (event->type() == QEvent::Show || event->type() == QEvent::FontChange ||
                event->type() == QEvent::StyleChange)
                FitWidth();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ChooseClickedPart();
        }
        return false;
    }

private:
    void FitWidth()
    {
        // The box's own measure of its widest value, its arrows included.
        const int needed = m_box->sizeHint().width();
        if (m_box->width() >= needed && m_box->minimumWidth() >= needed)
            return;
        m_box->setMinimumWidth(needed);
        if (m_box->width() < needed)
            m_box->resize(needed, m_box->height());
        if (!InLayout(m_box))
            MakeRoomBeside(m_box);
    }

    // The press has put the cursor into a part; a drag or a double-click
    // has chosen text of its own.
    void ChooseClickedPart()
    {
        const auto* text = m_box->findChild<QLineEdit*>();
        if (!text || text->hasSelectedText())
            return;
        m_box->setSelectedSection(m_box->currentSection());
    }

    QDateTimeEdit* m_box;
};

template <typename Box>
Box* NewBox(const QString& name, const QString& format, QWidget* parent)
{
    auto* box = new Box(parent);
    box->setObjectName(name);
    box->setDisplayFormat(format);
    if (box->displayedSections() & QDateTimeEdit::DateSections_Mask)
        box->setCalendarPopup(true);
    new DateTimeBoxAid(box);
    return box;
}

} // namespace

QDateEdit* NewDateBox(const QString& name, const QString& format, QWidget* parent)
{
    return NewBox<QDateEdit>(name, format, parent);
}

QTimeEdit* NewTimeBox(const QString& name, const QString& format, QWidget* parent)
{
    return NewBox<QTimeEdit>(name, format, parent);
}

QDateTimeEdit* NewDateTimeBox(const QString& name, const QString& format, QWidget* parent)
{
    return NewBox<QDateTimeEdit>(name, format, parent);
}

} // namespace platform
