#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The pictures the program shows from its folder: the device pictures and the
// busy animation. The set-up makes plain pictures of our own for each one that
// is missing.
namespace ProgramAssets {

// The file names, as the program names them.
QStringList DevicePictures();
inline const QString BusyAnimation = QStringLiteral("001.gif");

// A plain device picture of our own: a hand-held reader over the label.
QImage DevicePicture(const QString& label);

// Writes every missing picture into folder; returns the files written.
// Needs a QGuiApplication (fonts).
QStringList WriteMissing(const QString& folder);

} // namespace ProgramAssets
