#pragma once

#include "platform/MessageBox.h"

#include <QString>

class QWidget;

namespace readerlink {

// The most records one download hands on: the polled download's result list
// holds 49,997, and the other paths keep to the same bound.
constexpr int MaxDownloadRecords = 49997;

// The notices of the display-reader download paths: their title and the one
// for a reader without records.
using platform::DisplayNoticeTitle;
inline const QString NoRecordsText = QStringLiteral("청唐鑒앴！");
void NotifyNoRecords(QWidget* parent);

// A download that brought fewer records than the reader announced, and one
// that held more than the list takes.
QString MissingRecordsText(int received, int announced);
inline const QString TooManyRecordsText = QStringLiteral("기록이 너무 많아 49997건만 받았습니다");

// Tells that records the reader announced never came, then `more` on a line
// of its own; says nothing when every one came and there is no more to tell.
void NotifyMissingRecords(QWidget* parent, int received, int announced, const QString& title,
                          const QString& more = {});

// A download whose port cannot be opened: the port, the device it stands
// for, and what to check. Its first line is what the settings window says
// when it cannot open its port.
QString PortNotOpenedLine(const QString& comPort);
QString PortNotOpenedText(const QString& comPort);
// A download whose reader never answered its first request within the
// transfer's silence limit.
QString ReaderNotAnsweringText(const QString& comPort);
// A reader that did answer its first request, but with what cannot be used:
// one byte refusing it (the display reader), or fewer bytes than the reply
// awaited. The cable and the port are fine, so they are not named.
QString ReaderRefusedText();
QString ReaderAnswerShortText(int received, int awaited);
// Shown by the stream, frame and reader-number transfers, with the title of
// their path (InfoTitle, or DisplayNoticeTitle on the display reader's). The
// polled download has its own "통신실패" for all of these.
void NotifyPortNotOpened(QWidget* parent, const QString& comPort, const QString& title);
void NotifyReaderNotAnswering(QWidget* parent, const QString& comPort, const QString& title);
void NotifyReaderAnswerShort(QWidget* parent, int received, int awaited, const QString& title);
// The display reader's transfers, given up on what came short of the reply
// awaited: nothing (it did not answer), a refusal, or too few bytes.
void NotifyFrameReplyUnusable(QWidget* parent, const QByteArray& came, int awaited, const QString& comPort);

// Texts to and from the display reader are in the installation's code page.
// When iconv does not know the code page set in installation.conf, the notice
// names the setting and false is returned: nothing is sent to the reader,
// rather than reading every number as empty or sending empty names.
QString UnknownCodePageText(const QString& codePage);
bool CheckCodePage(QWidget* parent);

} // namespace readerlink
