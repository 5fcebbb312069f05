#pragma once

#include <QDialog>

namespace platform {

// The program's dialogs: modal, fixed in size, without a close box, and
// closed only through their own close or cancel button (not by Escape or
// the window manager).
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    explicit FixedDialog(QWidget* parent);

protected:
    // Fixes the size once the controls are laid out (LimitSize), and centres
    // the window on the screen.
    void showEvent(QShowEvent* event) override;
    // The laid-out size becomes the window's only size.
    virtual void LimitSize();
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace platform
