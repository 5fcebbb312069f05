/*
 * Makes dialogs modal, with a title bar but no close button, fixes their size once they are shown,
 * and centres them on their screen.
 */
#include "platform/FixedDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

namespace platform {

FixedDialog::FixedDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

void FixedDialog::showEvent(QShowEvent* event)
{
    // A size set before showing is kept; otherwise the layout's preferred size is used.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    // The size is fixed before centring, so the frame measured below is the final one.
    LimitSize();
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void FixedDialog::LimitSize()
{
    setFixedSize(size());
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace platform
