#include "link/DownloadNotices.h"

#include "platform/CodePage.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"

#include <QStringList>

namespace readerlink {

void NotifyNoRecords(QWidget* parent)
{
    platform::ShowMessage(parent, NoRecordsText, DisplayNoticeTitle, platform::MsgIcon::Information);
}

QString MissingRecordsText(int received, int announced)
{
    return QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: %1건 / 리더기 기록: %2건").arg(received).arg(announced);
}

void NotifyMissingRecords(QWidget* parent, int received, int announced, const QString& title, const QString& more)
{
    QStringList lines;
    if (received < announced)
        lines << MissingRecordsText(received, announced);
    if (!more.isEmpty())
        lines << more;
    if (!lines.isEmpty())
        platform::ShowMessage(parent, lines.join(QLatin1Char('\n')), title, platform::MsgIcon::Information);
}

QString UnknownCodePageText(const QString& codePage)
{
    return QStringLiteral("%1 의 codepage 설정 \"%2\" 은(는) 이 시스템이 모르는 코드 페이지라서 리더기와 글자를 "
                          "주고받을 수 없습니다. codepage 를 CP949 처럼 알려진 이름으로 고친 뒤 다시 하세요.")
        .arg(platform::InstallationFilePath(), codePage);
}

bool CheckCodePage(QWidget* parent)
{
    const platform::CodePage codePage = platform::CodePage::Current();
    if (codePage.isKnown())
        return true;
    platform::ShowMessage(parent, UnknownCodePageText(codePage.name()), DisplayNoticeTitle,
                          platform::MsgIcon::Warning);
    return false;
}

} // namespace readerlink
