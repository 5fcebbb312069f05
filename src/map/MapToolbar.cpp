/*
 * Turns the map keys into toolbar buttons and hands each press back to the caller as the pressed
 * button's key.
 */
#include "map/MapToolbar.h"

#include "platform/Twips.h"
#include "platform/WindowToolbar.h"

#include <QAction>
#include <QToolBar>

namespace maps {

QToolBar* MapToolbar(QWidget* window, const std::vector<MapKey>& keys, std::function<void(const QString&)> pressed)
{
    std::vector<platform::ToolbarButton> buttons;
    for (const MapKey& k : keys)
        buttons.push_back({QString::fromLatin1(k.key), QString::fromUtf8(k.caption), k.icon});
    // The toolbar reports a 1-based position, hence position - 1. The lambda holds its own copy of
    // buttons, so it still works after this local vector is gone.
    QToolBar* toolbar = platform::MakeToolbar(window, platform::Px(360), buttons,
                                              [pressed, buttons](int position) { pressed(buttons[position - 1].key); });
    // The buttons show their captions as they stand, blanks included.
    for (QAction* action : toolbar->actions())
        action->setIconText(action->text());
    return toolbar;
}

} // namespace maps
