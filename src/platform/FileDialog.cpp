/*
 * Shows a modal open or save dialog built from a FileDialogRequest, unless a handler set by
 * SetFileDialogHandler answers in its place.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>

namespace platform {

namespace {
FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}
} // namespace

QString ChooseFile(QWidget* parent, const FileDialogRequest& request)
{
    if (Handler())
        return Handler()(parent, request);
    QFileDialog dialog(parent);
    const bool save = request.mode == FileDialogRequest::Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts any typed name; open accepts only a file that exists.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(request.folder);
    // An empty filter leaves the dialog's own default filter in place.
    if (!request.filter.isEmpty())
        dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Cancelling, or accepting with nothing selected, returns an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetFileDialogHandler(FileDialogHandler handler)
{
    Handler() = std::move(handler);
}

} // namespace platform
