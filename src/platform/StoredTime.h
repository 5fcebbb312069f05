#pragma once

#include <QString>

namespace platform {

// The one text form of the dates and times the program stores and reads back
// ("2026-12-17 13:46:00"): such texts sort and compare as the times do.
inline const QString StoredTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace platform
