#include "link/DownloadNotices.h"

#include "platform/MessageBox.h"

namespace readerlink {

void NotifyNoRecords(QWidget* parent)
{
    platform::ShowMessage(parent, NoRecordsText, DisplayNoticeTitle, platform::MsgIcon::Information);
}

QString MissingRecordsText(int received, int announced)
{
    return QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: %1건 / 리더기 기록: %2건").arg(received).arg(announced);
}

void NotifyMissingRecords(QWidget* parent, int received, int announced, const QString& title)
{
    if (received < announced)
        platform::ShowMessage(parent, MissingRecordsText(received, announced), title, platform::MsgIcon::Information);
}

} // namespace readerlink
