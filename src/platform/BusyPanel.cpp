#include "platform/BusyPanel.h"

#include "platform/Installation.h"

#include <QLabel>
#include <QMovie>

namespace platform {

BusyPanel::BusyPanel(const QString& title, const QRect& picture, QWidget* parent)
    : QGroupBox(title, parent)
    , m_movie(new QMovie(ProgramFile(QStringLiteral("\\001.gif")), QByteArray(), this))
{
    auto* gif = new QLabel(this);
    gif->setObjectName(QStringLiteral("Gif89a1"));
    gif->setGeometry(picture);
    gif->setScaledContents(true);
    gif->setMovie(m_movie);
    // It lies over the list and the grid: they must not show through it.
    setAutoFillBackground(true);
    hide();
}

void BusyPanel::setBusy(bool shown)
{
    setVisible(shown);
    if (shown) {
        raise();
        m_movie->start();
    } else {
        m_movie->stop();
    }
}

} // namespace platform
