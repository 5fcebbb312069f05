#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// What a file open or save dialog is asked for.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString folder;        // where it starts
    QString filter;        // "*.gts"
    QString defaultSuffix; // added to a typed name without one ("gts")
};

// Shows the dialog; returns the chosen path, or "" when it was cancelled.
QString ChooseFile(QWidget* parent, const FileDialogRequest& request);

// Tests: answers every dialog instead of showing it.
using FileDialogHandler = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;
void SetFileDialogHandler(FileDialogHandler handler);

} // namespace platform
