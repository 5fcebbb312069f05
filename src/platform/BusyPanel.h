#pragma once

#include <QGroupBox>

class QMovie;

namespace platform {

// The please-wait panel of the windows that talk to readers: a frame with the
// busy animation "\001.gif" of the program folder (label Gif89a1) and the
// window's own texts. Hidden until a transfer shows it; the animation runs
// only while it is shown.
class BusyPanel : public QGroupBox {
    Q_OBJECT
public:
    // picture: where the animation sits inside the frame.
    BusyPanel(const QString& title, const QRect& picture, QWidget* parent);

    void setBusy(bool shown);

private:
    QMovie* m_movie;
};

} // namespace platform
