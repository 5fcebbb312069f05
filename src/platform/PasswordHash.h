#pragma once

#include <QString>

namespace platform {

// Role passwords are kept as Argon2id hashes (libsodium's string form), never
// in the clear. The texts are hashed as given; callers trim them first.
QString HashPassword(const QString& password);

// What a stored text is. A hash carries its own cost, and verifying it costs
// that much, so only the costs the program writes are accepted: from the cost
// it writes (64 MiB, 2 passes) up to 256 MiB and 3 passes, one lane. A costlier
// hash would stall the login for minutes; a cheaper one is quickly guessed.
enum class StoredPassword {
    Accepted,
    UnacceptedCost, // an Argon2id hash, of a cost outside that range
    NotAHash,
};
StoredPassword CheckStoredPassword(const QString& storedHash);
// The accepted range in words, for the messages that refuse the others.
QString AcceptedHashCostText();

// False for a wrong password and for every stored text that is no hash of an
// accepted cost (such a hash is never computed).
bool VerifyPassword(const QString& storedHash, const QString& password);

// Tests only: new hashes get the least Argon2 cost, so the many databases the
// tests create are quick, and that cost is accepted beside the range.
void UseCheapPasswordHashes(bool cheap);

} // namespace platform
