#pragma once

#include <QString>

// What the device-series chooser may touch of the main window: it reads the
// device-model panel and sets the background picture.
class MainWindowFace {
public:
    virtual ~MainWindowFace() = default;
    virtual QString deviceModelText() const = 0;
    // file: a picture of the program folder, named as the program names it ("\Reed.jpg").
    virtual void setDevicePicture(const QString& file) = 0;
};
