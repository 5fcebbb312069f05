/*
 * Builds the texts of the records window's notices about kept download files, and shows each one
 * through platform::ShowMessage under InfoTitle. Every notice has a text function that returns the
 * message and a Notify or Ask function that shows it, so the texts can be checked without a
 * dialog. Notices about something left undone carry a warning icon, and the offer to store is a
 * question. The summary of stored kept files uses Information only when every file was both stored
 * and removed.
 */
#include "records/KeptDownloadNotices.h"

#include "platform/MessageBox.h"
#include "platform/StoredTime.h"

#include <QStringList>

#include <algorithm>

namespace records {

namespace {


QString ReasonText(UnreadableKeptFile::Reason reason)
{
    // Damaged, and any value outside the three cases, falls through to the last text; Scan also
    // maps a file over the size limit to Damaged.
    switch (reason) {
    case UnreadableKeptFile::Reason::NotPrivate:
        return QStringLiteral("이 사용자만 쓸 수 있는 보통 파일이 아닙니다");
    case UnreadableKeptFile::Reason::CannotRead:
        return QStringLiteral("파일을 열 수 없습니다");
    case UnreadableKeptFile::Reason::Damaged:
        break;
    }
    return QStringLiteral("보관 파일의 형식이 아니거나 온전하지 않습니다");
}

} // namespace

QString DownloadNotStoredText(int records, const QString& keptFile)
{
    // An empty keptFile means nothing could be written, so the message gives no path and no way to
    // store the records later.
    if (keptFile.isEmpty())
        return QStringLiteral("기록을 저장하지 못했고, 받은 기록 %1건을 파일에 보관하지도 못했습니다.\n"
                              "저장된 기록은 없으며, 리더기에 기록이 남아 있는지는 알 수 없습니다.")
            .arg(records);
    return QStringLiteral("기록을 저장하지 못했습니다.\n저장된 기록은 없으며, 받은 기록 %1건은 아래 파일에 보관했습니다.\n"
                          "%2\n순찰기록 창을 다시 열면 보관한 기록을 저장할 수 있습니다.")
        .arg(records)
        .arg(keptFile);
}

void NotifyDownloadNotStored(QWidget* parent, int records, const QString& keptFile)
{
    platform::ShowMessage(parent, DownloadNotStoredText(records, keptFile), platform::InfoTitle,
                          platform::MsgIcon::Warning);
}

QString KeptFileLeftText(const QStringList& files, StoredWhen when)
{
    // Now is the default, for files whose records this run has just stored; Earlier is for files
    // found again when the window opens.
    const QString text =
        when == StoredWhen::Now
            ? QStringLiteral("기록은 저장했으나 보관 파일을 지우지 못했습니다.\n%1\n"
                             "이 파일의 기록은 저장된 것으로 기록해 두었으니 다시 저장되지 않으며, "
                             "이 창을 다시 열 때 파일을 다시 지웁니다.")
            : QStringLiteral("이미 저장한 다운로드의 보관 파일이 다시 발견되어 지우려 했으나 지우지 못했습니다.\n%1\n"
                             "이 파일의 기록은 앞서 다운로드할 때나 이 창을 열었을 때 저장했으므로 다시 저장되지 않으며, "
                             "이 창을 다시 열 때 파일을 다시 지웁니다.");
    return text.arg(files.join(QLatin1Char('\n')));
}

void NotifyKeptFileLeft(QWidget* parent, const QStringList& files, StoredWhen when)
{
    platform::ShowMessage(parent, KeptFileLeftText(files, when), platform::InfoTitle, platform::MsgIcon::Warning);
}

QString StoreKeptQuestion(const std::vector<KeptDownload>& downloads)
{
    QStringList listed;
    // One line per download: its download time in the stored-time format, then the reader number,
    // then its line count.
    for (const KeptDownload& download : downloads)
        listed << QStringLiteral("%1 다운로드, 리더기 %2, 기록 %3건")
                      .arg(download.downloadedAt.toString(platform::StoredTimeFormat), download.readerNumber)
                      .arg(download.lines.size());
    return QStringLiteral("저장하지 못하고 보관한 다운로드가 있습니다.\n%1\n지금 저장하시겠습니까?\n"
                          "그동안 같은 기록을 다시 다운로드했다면 그 기록은 두 번 저장됩니다.\n"
                          "저장하지 않으면 파일을 그대로 두고 다음에 이 창을 열 때 다시 묻습니다.")
        .arg(listed.join(QLatin1Char('\n')));
}

bool AskToStoreKept(QWidget* parent, const std::vector<KeptDownload>& downloads)
{
    // No is the default: storing twice cannot be undone, asking again can.
    return platform::ShowMessage(parent, StoreKeptQuestion(downloads), platform::InfoTitle, platform::MsgIcon::Question,
                                 platform::MsgButtons::YesNo, platform::MsgAnswer::No)
        == platform::MsgAnswer::Yes;
}

QString UnreadableKeptText(const std::vector<UnreadableKeptFile>& files)
{
    QStringList listed;
    // Each file is listed by its full path, followed by the reason it was left.
    for (const UnreadableKeptFile& file : files)
        listed << QStringLiteral("%1: %2").arg(file.file, ReasonText(file.reason));
    return QStringLiteral("보관 파일로 읽을 수 없는 파일이 있어 그대로 두었습니다.\n%1").arg(listed.join(QLatin1Char('\n')));
}

void NotifyUnreadableKept(QWidget* parent, const std::vector<UnreadableKeptFile>& files)
{
    // An empty list shows nothing, so callers can pass a scan's unreadable files as they are.
    if (!files.empty())
        platform::ShowMessage(parent, UnreadableKeptText(files), platform::InfoTitle, platform::MsgIcon::Warning);
}

QString KeptStoredText(const std::vector<KeptStore>& results)
{
    int stored = 0;
    int rows = 0;
    QStringList failed;
    QStringList left;
    // Only Stored outcomes add to the counts, and every other kind is listed as failed. A stored
    // file that stayed on disk is also listed under left.
    for (const KeptStore& result : results) {
        if (result.outcome.kind == StoreOutcome::Kind::Stored) {
            ++stored;
            rows += result.outcome.storedCount;
            if (result.fileLeft)
                left << result.file;
        } else {
            failed << result.file;
        }
    }
    QStringList parts;
    // Example: two stored downloads with 5 and 3 rows plus one failed download give the line for 2
    // downloads and 8 records, then the failed part naming its file.
    if (stored > 0)
        parts << QStringLiteral("보관했던 다운로드 %1개를 저장했습니다. 저장된 기록: %2건").arg(stored).arg(rows);
    if (!failed.isEmpty())
        parts << QStringLiteral("보관했던 다운로드 %1개는 저장하지 못해 파일을 그대로 두었습니다.\n%2")
                     .arg(failed.size())
                     .arg(failed.join(QLatin1Char('\n')));
    if (!left.isEmpty())
        parts << KeptFileLeftText(left);
    // Parts are separated by a blank line, and an empty list of results gives an empty text.
    return parts.join(QStringLiteral("\n\n"));
}

void NotifyKeptStored(QWidget* parent, const std::vector<KeptStore>& results)
{
    // all_of is true for an empty list, so an empty list of results shows Information with an
    // empty text.
    const bool whole = std::all_of(results.begin(), results.end(), [](const KeptStore& result) {
        return result.outcome.kind == StoreOutcome::Kind::Stored && !result.fileLeft;
    });
    platform::ShowMessage(parent, KeptStoredText(results), platform::InfoTitle,
                          whole ? platform::MsgIcon::Information : platform::MsgIcon::Warning);
}

} // namespace records
