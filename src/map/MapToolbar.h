#pragma once

#include <QStyle>

#include <functional>
#include <vector>

class QToolBar;
class QWidget;

namespace maps {

struct MapKey {
    const char* key;
    const char* caption; // shown as it stands, blanks included
    QStyle::StandardPixmap icon;
};

// The map windows' toolbar along the top edge, 360 twips high; a pressed
// button calls `pressed` with its key. The actions are named by their keys.
QToolBar* MapToolbar(QWidget* window, const std::vector<MapKey>& keys, std::function<void(const QString&)> pressed);

} // namespace maps
