#pragma once

#include "platform/MessageBox.h"

#include <QString>

// Texts shared by the display reader's personnel and event windows. The
// Chinese ones stand as a Korean system shows them, compatibility and
// private-use characters included.
namespace displayplans::texts {

inline const QString& NoticeTitle = platform::DisplayNoticeTitle;
inline const QString NoticeInfoTitle = QStringLiteral("瓊刻斤口");
inline const QString DeleteRefused = QStringLiteral("삭제하지 못했습니다. 목록은 그대로입니다.");
inline const QString EventsFull = QStringLiteral("사건은 999개까지만 등록할 수 있습니다.");

} // namespace displayplans::texts
