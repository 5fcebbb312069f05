#pragma once

#include <QString>

namespace readerlink {

// A stream or frame transfer that has begun and then hears nothing from the
// reader for this long ends with what arrived, so a reader that stops short of
// what it announced does not leave the window waiting until it is closed. A
// reader that has not answered the first request by then is reported as not
// answering, or, when part of an answer came, as answering with what cannot
// be used.
constexpr int TransferSilenceMs = 5000;

// What an upload to the display reader (font library, archive) says when the
// reader has fallen silent in mid-transfer.
inline const QString ReaderSilentText =
    QStringLiteral("리더기가 응답하지 않아 전송을 멈췄습니다. 리더기와 연결을 확인한 뒤 다시 하세요.");

// The limit in force: TransferSilenceMs unless a test has set a shorter one.
int TransferSilenceLimit();
// Tests only; 0 restores TransferSilenceMs.
void SetTransferSilenceLimit(int ms);

} // namespace readerlink
