/*
 * Writes the rows of a query into a new spreadsheet file in a per-user export folder and opens
 * that file with the desktop's handler. Returns the file's path. Returns an empty string instead
 * when there is no database, the query fails, no rows come back (after a notice), or the file
 * cannot be made or written.
 */
#include "shell/ExportToExcel.h"

#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/ProgramState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

QString ExportFolder()
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                             .filePath(QStringLiteral("guardtour/exports"));
    // mkpath succeeds when the folder already exists, so this runs on every export and resets the
    // owner-only permissions each time.
    QDir().mkpath(path);
    // The lists hold names, contacts and addresses: only their owner reads them.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString ExportToExcel(const platform::SqlQuery& query, int DateColumns, QWidget* parent)
{
    const auto& db = Program().DbConnection;
    if (!db)
        return {};
    platform::QueryRows rows;
    try {
        rows = platform::ReadAll(db, query);
    } catch (const platform::DbError&) {
        return {};
    }
    if (rows.rows.empty()) {
        platform::ShowMessage(parent, QStringLiteral("기록없음!"), std::nullopt, platform::MsgIcon::None);
        return {};
    }

    // Every export is a new file, never one the user may still have open.
    QTemporaryFile file(QDir(ExportFolder()).filePath(
        QStringLiteral("export-%1-XXXXXX.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))));
    // QTemporaryFile only reserves a unique name here. Auto-removal is turned off so the file
    // outlives the object, and it is closed before the spreadsheet writer reopens it by path.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = file.fileName();
    file.close();

    // Only zero selects the first format set. Any other value, for example 1 or 5, selects the
    // second.
    const auto formats = DateColumns == 0 ? platform::SheetDateFormats::DateTimeAtoZ
                                          : platform::SheetDateFormats::DatesAbDateTimeF;
    if (!platform::WriteSpreadsheet(path, rows, formats)) {
        // A failed write removes the reserved file, so no empty or partial export is left in the
        // folder.
        QFile::remove(path);
        return {};
    }
    platform::OpenWithDesktop(path);
    return path;
}
