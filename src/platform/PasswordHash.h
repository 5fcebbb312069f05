#pragma once

#include <QString>

namespace platform {

// Role passwords are kept as Argon2id hashes (libsodium's string form), never
// in the clear. The texts are hashed as given; callers trim them first.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& storedHash, const QString& password);
// Whether a stored text is an Argon2id hash in libsodium's string form.
bool IsPasswordHash(const QString& storedHash);

// Tests only: new hashes get the least Argon2 cost, so the many databases the
// tests create are quick. A hash carries its cost, so verifying is unaffected.
void UseCheapPasswordHashes(bool cheap);

} // namespace platform
