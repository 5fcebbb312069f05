#pragma once

#include "records/KeptDownloads.h"

#include <QString>

#include <vector>

class QWidget;

// The records window's notices about downloads kept on disk: a download that
// could not be stored, the offer to store kept downloads when the window
// opens, and what storing them came to.
namespace records {

// A polled or stream download that was not stored; names the file that
// keeps its lines, or says that none could be written.
QString DownloadNotStoredText(int records, const QString& keptFile);
void NotifyDownloadNotStored(QWidget* parent, int records, const QString& keptFile);

// Files whose records are stored but which could not be removed: just now,
// or earlier (at their download or an earlier opening of the window, found
// again as the window opens).
enum class StoredWhen { Now, Earlier };
QString KeptFileLeftText(const QStringList& files, StoredWhen when = StoredWhen::Now);
void NotifyKeptFileLeft(QWidget* parent, const QStringList& files, StoredWhen when = StoredWhen::Now);

// Lists the kept downloads and asks whether to store them now; true on Yes.
QString StoreKeptQuestion(const std::vector<KeptDownload>& downloads);
bool AskToStoreKept(QWidget* parent, const std::vector<KeptDownload>& downloads);

// Files of the kept-download name that were left alone; says nothing when
// there are none.
QString UnreadableKeptText(const std::vector<UnreadableKeptFile>& files);
void NotifyUnreadableKept(QWidget* parent, const std::vector<UnreadableKeptFile>& files);

// What storing the kept downloads came to.
QString KeptStoredText(const std::vector<KeptStore>& results);
void NotifyKeptStored(QWidget* parent, const std::vector<KeptStore>& results);

} // namespace records
