/*
 * Builds the texts and message boxes the download paths show. Each ...Text function returns the
 * text alone, and its Notify... partner shows it through platform::ShowMessage. Record counts get
 * the Information icon; port, reader and code page problems get Warning. NotifyFrameReplyUnusable
 * picks among the reader notices from what came, and CheckCodePage decides whether anything may be
 * sent at all.
 */
#include "link/DownloadNotices.h"

#include "link/FrameProtocol.h"
#include "platform/CodePage.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevicePath.h"

#include <QStringList>

namespace readerlink {

void NotifyNoRecords(QWidget* parent)
{
    platform::ShowMessage(parent, NoRecordsText, DisplayNoticeTitle, platform::MsgIcon::Information);
}

QString MissingRecordsText(int received, int announced)
{
    // Received 3 of 5 announced fills %1 with 3 and %2 with 5.
    return QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: %1건 / 리더기 기록: %2건").arg(received).arg(announced);
}

void NotifyMissingRecords(QWidget* parent, int received, int announced, const QString& title, const QString& more)
{
    QStringList lines;
    // Only a shortfall counts: receiving as many as announced, or more, adds no line. With 10 of
    // 10 and an empty more, no box appears.
    if (received < announced)
        lines << MissingRecordsText(received, announced);
    if (!more.isEmpty())
        lines << more;
    if (!lines.isEmpty())
        platform::ShowMessage(parent, lines.join(QLatin1Char('\n')), title, platform::MsgIcon::Information);
}

QString PortNotOpenedLine(const QString& comPort)
{
    return QStringLiteral("COM%1 포트를 열 수 없습니다.").arg(comPort.trimmed());
}

QString PortNotOpenedText(const QString& comPort)
{
    // The port text is trimmed and read as a number, so " 3 " asks for COM3's device. An empty
    // path selects the line saying no device matches.
    const QString device = platform::SerialDevicePath(comPort.trimmed().toInt());
    const QString deviceLine = device.isEmpty()
        ? QStringLiteral("이 포트에 해당하는 장치가 없습니다. 사용포트는 COM1에서 COM12까지입니다.")
        : QStringLiteral("이 포트의 장치: %1").arg(device);
    // Starting with PortNotOpenedLine makes this notice begin as the settings window's does.
    return PortNotOpenedLine(comPort) + QLatin1Char('\n') + deviceLine + QLatin1Char('\n')
        + QStringLiteral("리더기가 이 장치에 연결되어 있는지, 시스템설정의 사용포트가 맞는지 확인하세요.");
}

QString ReaderNotAnsweringText(const QString& comPort)
{
    // The port is trimmed so " 3" reads COM3 in the text.
    return QStringLiteral("리더기가 응답하지 않습니다.\n리더기 케이블이 연결되어 있는지, 시스템설정의 사용포트(COM%1)가 "
                          "맞는지, 리더기 전원이 켜져 있는지 확인한 뒤 다시 하세요.")
        .arg(comPort.trimmed());
}

QString ReaderRefusedText()
{
    return QStringLiteral("리더기가 요청을 거부했습니다.\n리더기의 응답을 사용할 수 없어 아무것도 받지 않았습니다. "
                          "리더기가 다른 작업 중이 아닌지 확인한 뒤 다시 하세요.");
}

QString ReaderAnswerShortText(int received, int awaited)
{
    // awaited fills %1 and received %2, following the order the sentence names them: awaiting 265
    // and getting 13 gives 265 first, then 13.
    return QStringLiteral("리더기의 응답을 사용할 수 없습니다.\n리더기가 %1바이트를 보내야 하는데 %2바이트만 보냈습니다. "
                          "연결된 리더기가 설정된 설비모델의 리더기인지 확인한 뒤 다시 하세요.")
        .arg(awaited)
        .arg(received);
}

void NotifyPortNotOpened(QWidget* parent, const QString& comPort, const QString& title)
{
    platform::ShowMessage(parent, PortNotOpenedText(comPort), title, platform::MsgIcon::Warning);
}

void NotifyReaderNotAnswering(QWidget* parent, const QString& comPort, const QString& title)
{
    platform::ShowMessage(parent, ReaderNotAnsweringText(comPort), title, platform::MsgIcon::Warning);
}

void NotifyReaderAnswerShort(QWidget* parent, int received, int awaited, const QString& title)
{
    platform::ShowMessage(parent, ReaderAnswerShortText(received, awaited), title, platform::MsgIcon::Warning);
}

void NotifyFrameReplyUnusable(QWidget* parent, const QByteArray& came, int awaited, const QString& comPort)
{
    // Checked in this order: nothing first, then a refusal, and only then a short reply, so a
    // refusal is not reported as too few bytes.
    if (came.isEmpty())
        NotifyReaderNotAnswering(parent, comPort, platform::DisplayNoticeTitle);
    else if (IsRefusal(came))
        platform::ShowMessage(parent, ReaderRefusedText(), platform::DisplayNoticeTitle, platform::MsgIcon::Warning);
    else
        NotifyReaderAnswerShort(parent, static_cast<int>(came.size()), awaited, platform::DisplayNoticeTitle);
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
    // The notice names the installation file and the code page name as set, so the user knows what
    // to edit.
    platform::ShowMessage(parent, UnknownCodePageText(codePage.name()), DisplayNoticeTitle,
                          platform::MsgIcon::Warning);
    // false tells the caller to send nothing to the reader.
    return false;
}

} // namespace readerlink
