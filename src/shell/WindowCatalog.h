#pragma once

#include <QString>

class QWidget;

// Every window the main window (and other windows) open modally, by name.
namespace WindowCatalog {

// Opens the named window modally; returns when it has closed.
void OpenModal(const QString& windowName, QWidget* parent);

// The caption of the named window ("" for an unknown name).
QString Caption(const QString& windowName);

} // namespace WindowCatalog
