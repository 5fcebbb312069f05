#include "program/ExportToExcel.h"

#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/SpreadsheetWriter.h"
#include "program/ProgramState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWidget>

namespace program {

namespace {

// The columns that hold times, by their names and by the captions the lists
// give them: only there is a text shaped like a date written as a date; in
// any other column (a contact, an address) it stays the text that was typed.
const QStringList TimeColumns = {
    QStringLiteral("xjsj"), QStringLiteral("jhsj"), QStringLiteral("sdsj"), QStringLiteral("kssj"),
    QStringLiteral("jssj"), QStringLiteral("ksrq"), QStringLiteral("jsrq"),
    QStringLiteral("순찰시간"), QStringLiteral("도착시간"), QStringLiteral("계획시간"), QStringLiteral("시작시간"),
    QStringLiteral("마감시간"), QStringLiteral("마감일자"), QStringLiteral("셕뺍돕댐珂쇌"),
    QStringLiteral("茄셥돕댐珂쇌"),
};

std::vector<bool> TimeColumnsOf(const QStringList& columns)
{
    std::vector<bool> times;
    for (const QString& column : columns)
        times.push_back(TimeColumns.contains(column.trimmed(), Qt::CaseInsensitive));
    return times;
}

// Told when no application opened the file written.
QString UnopenedNotice(const QString& path)
{
    return QStringLiteral("엑셀 파일을 열 수 있는 프로그램이 없습니다.\n파일은 다음 위치에 저장되었습니다:\n%1")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

QString ExportFolder()
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                             .filePath(QStringLiteral("guardtour/exports"));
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
    return ExportToExcel(rows, DateColumns, parent);
}

QString ExportToExcel(const platform::QueryRows& rows, int DateColumns, QWidget* parent)
{
    if (rows.rows.empty()) {
        platform::ShowMessage(parent, QStringLiteral("기록없음!"), std::nullopt, platform::MsgIcon::None);
        return {};
    }

    // Every export is a new file, never one the user may still have open.
    QTemporaryFile file(QDir(ExportFolder()).filePath(
        QStringLiteral("export-%1-XXXXXX.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = file.fileName();
    file.close();

    const auto formats = DateColumns == 0 ? platform::SheetDateFormats::DateTimeAtoZ
                                          : platform::SheetDateFormats::DatesAbDateTimeF;
    if (!platform::WriteSpreadsheet(path, rows, formats, TimeColumnsOf(rows.columns))) {
        QFile::remove(path);
        return {};
    }
    // Where no application takes the file, the user still learns where it is.
    const QPointer<QWidget> window(parent);
    platform::OpenWithDesktop(path, [window, path](bool opened) {
        if (!opened)
            platform::ShowMessage(window, UnopenedNotice(path), platform::InfoTitle, platform::MsgIcon::Information);
    });
    return path;
}

} // namespace program
