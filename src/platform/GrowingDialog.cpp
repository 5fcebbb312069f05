/*
 * Lets a dialog grow beyond its designed size while the child widgets registered with Grows move
 * and stretch by fixed fractions of the extra room. LimitSize fixes the design once: it records
 * the window size and each grower's rectangle and makes that size the minimum. After that, every
 * resizeEvent calls Place, which sets each grower from its designed rectangle plus its share of
 * the gain. OpenWider works only before LimitSize, moving growers itself, so the widened layout is
 * what LimitSize records.
 */
#include "platform/GrowingDialog.h"

#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace platform {

GrowingDialog::GrowingDialog(QWidget* parent)
    : FixedDialog(parent)
{
    // Adds the maximise button, which the base dialog's flags may not include.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
}

void GrowingDialog::Grows(QWidget* widget, Share share)
{
    m_growers.push_back({widget, share, {}});
}

int GrowingDialog::OpenWider(int pixels)
{
    // Once the design is recorded, widening would shift the baseline Place measures from, so the
    // call does nothing.
    if (m_designed.isValid() || pixels <= 0)
        return 0;
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // Example: screen 1920 wide, frame 1500 and 600 asked gives room 420, so wider is 420. A frame
    // already wider than the screen clamps to 0. Without a screen, the full request is used.
    const int room = screen ? screen->availableGeometry().width() - frameGeometry().width() : pixels;
    const int wider = std::clamp(room, 0, pixels);
    if (wider == 0)
        return 0;
    resize(width() + wider, height());
    // Place does nothing until the design exists, so growers are moved here. Only x and width
    // shares apply, because the height is unchanged.
    for (const Grower& grower : m_growers) {
        if (!grower.widget)
            continue;
        const QRect at = grower.widget->geometry();
        grower.widget->setGeometry(at.x() + qRound(grower.share.x * wider), at.y(),
                                   at.width() + qRound(grower.share.width * wider), at.height());
    }
    return wider;
}

void GrowingDialog::LimitSize()
{
    if (m_designed.isValid())
        return;
    // Controls placed until now stand where they were designed to.
    m_designed = size();
    for (Grower& grower : m_growers)
        if (grower.widget)
            grower.designed = grower.widget->geometry();
    setMinimumSize(m_designed);
}

void GrowingDialog::resizeEvent(QResizeEvent* event)
{
    FixedDialog::resizeEvent(event);
    Place();
}

void GrowingDialog::Place()
{
    if (!m_designed.isValid())
        return;
    // Example: StaysCentred in a window 200 pixels wider than designed moves its widget 100 to the
    // right.
    const int dx = std::max(0, width() - m_designed.width());
    const int dy = std::max(0, height() - m_designed.height());
    for (const Grower& grower : m_growers) {
        if (!grower.widget)
            continue;
        const Share& s = grower.share;
        const QRect& d = grower.designed;
        grower.widget->setGeometry(d.x() + qRound(s.x * dx), d.y() + qRound(s.y * dy), d.width() + qRound(s.width * dx),
                                   d.height() + qRound(s.height * dy));
    }
}

} // namespace platform
