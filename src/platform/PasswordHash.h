#pragma once

#include <QString>

namespace platform {

// Role passwords are kept as Argon2id hashes (libsodium's string form), never
// in the clear. The texts are hashed as given; callers trim them first.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& storedHash, const QString& password);

} // namespace platform
