#include "map/MapToolbar.h"

#include "platform/Twips.h"

#include <QAction>
#include <QToolBar>

namespace maps {

QToolBar* MapToolbar(QWidget* window, const std::vector<MapKey>& keys, std::function<void(const QString&)> pressed)
{
    auto* toolbar = new QToolBar(window);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setGeometry(0, 0, window->width(), platform::Px(360));
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const MapKey& k : keys) {
        const QString key = QString::fromLatin1(k.key);
        QAction* action = toolbar->addAction(window->style()->standardIcon(k.icon), QString::fromUtf8(k.caption));
        action->setIconText(action->text());
        action->setObjectName(key);
        toolbar->widgetForAction(action)->setObjectName(key);
        QObject::connect(action, &QAction::triggered, window, [pressed, key] { pressed(key); });
    }
    return toolbar;
}

} // namespace maps
