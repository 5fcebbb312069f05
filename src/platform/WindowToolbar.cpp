/*
 * Builds the toolbar along the top of a window from a list of buttons, and reports each press to
 * one callback by the button's position, counted from 1.
 */
#include "platform/WindowToolbar.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace platform {

QToolBar* MakeToolbar(QWidget* window, int heightPixels, const std::vector<ToolbarButton>& buttons,
                      const std::function<void(int position)>& pressed)
{
    auto* toolbar = new QToolBar(window);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setGeometry(0, 0, window->width(), heightPixels);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Positions start at 1, so buttons[position - 1] is the entry, and pressing the first button
    // reports 1.
    for (int position = 1; position <= int(buttons.size()); ++position) {
        const ToolbarButton& button = buttons[position - 1];
        QAction* action = toolbar->addAction(window->style()->standardIcon(button.icon), button.caption);
        if (!button.key.isEmpty()) {
            action->setObjectName(button.key);
            // The tool button widget gets the key as well, so a lookup by object name finds the
            // widget as well as the action.
            toolbar->widgetForAction(action)->setObjectName(button.key);
        }
        // Each lambda captures its own position by value; with the window as the context, the
        // connection ends when the window is destroyed.
        QObject::connect(action, &QAction::triggered, window, [pressed, position] { pressed(position); });
    }
    return toolbar;
}

} // namespace platform
