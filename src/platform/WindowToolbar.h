#pragma once

#include <QString>
#include <QStyle>

#include <functional>
#include <vector>

class QToolBar;
class QWidget;

namespace platform {

struct ToolbarButton {
    QString key; // names the button (its object name); may be empty
    QString caption;
    QStyle::StandardPixmap icon;
};

// The toolbar along the top of a list window: small pictures with their
// captions beside them. `pressed` gets the position (from 1) of the button.
QToolBar* MakeToolbar(QWidget* window, int heightPixels, const std::vector<ToolbarButton>& buttons,
                      const std::function<void(int position)>& pressed);

} // namespace platform
