#pragma once

#include <QString>

#include <memory>

namespace platform {
class Database;
}

namespace displaydevice {

// Keeps the display reader's machine information in the settings row:
// gtsys.zwjm = line 1, "|", line 2, each trimmed and whole (the reader gets
// only 14 bytes of each). When both lines are empty the stored value stays.
// Throws DbError when the update fails.
void StoreMachineInfo(const std::shared_ptr<platform::Database>& db, const QString& line1, const QString& line2);

} // namespace displaydevice
