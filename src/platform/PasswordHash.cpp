/*
 * Hashes passwords with libsodium's crypto_pwhash_str and vets stored hashes before checking a
 * password against them. A stored text must be an Argon2id string that libsodium can parse, with
 * memory, passes and lanes inside the accepted range. VerifyPassword refuses any hash that
 * CheckStoredPassword does not accept. The process-wide cheapHashes switch makes new hashes use
 * the minimum cost and also lets that exact minimum pass the cost check.
 */
#include "platform/PasswordHash.h"

#include <QRegularExpression>

#include <sodium.h>

#include <stdexcept>

namespace platform {

namespace {
bool cheapHashes = false;

void InitSodium()
{
    // Repeated calls are harmless; libsodium reports later calls as already initialised.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

// The accepted costs, as the hash text writes them (memory in KiB).
constexpr unsigned long long LeastMemoryKib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
// The limits are in bytes, while the hash text's m= is in KiB, hence the division by 1024.
constexpr unsigned long long MostMemoryKib = crypto_pwhash_MEMLIMIT_MODERATE / 1024;
constexpr unsigned long long LeastPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long MostPasses = crypto_pwhash_OPSLIMIT_MODERATE;
constexpr unsigned long long CheapMemoryKib = crypto_pwhash_MEMLIMIT_MIN / 1024;
constexpr unsigned long long CheapPasses = crypto_pwhash_OPSLIMIT_MIN;

bool AcceptedCost(unsigned long long memoryKib, unsigned long long passes, unsigned long long lanes)
{
    // libsodium's string hashes use one lane (p=1), so any other value is refused.
    if (lanes != 1)
        return false;
    // The minimum-cost pair is accepted only while cheap hashes are on, and only as that exact
    // pair.
    if (cheapHashes && memoryKib == CheapMemoryKib && passes == CheapPasses)
        return true;
    return memoryKib >= LeastMemoryKib && memoryKib <= MostMemoryKib && passes >= LeastPasses && passes <= MostPasses;
}

} // namespace

QString HashPassword(const QString& password)
{
    InitSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // Interactive cost lies inside the accepted range, so every hash made here passes
    // CheckStoredPassword.
    const auto ops = cheapHashes ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = cheapHashes ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()), ops, mem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The hash is NUL-terminated ASCII text.
    return QString::fromLatin1(hash);
}

StoredPassword CheckStoredPassword(const QString& storedHash)
{
    InitSodium();
    // Trimmed as VerifyPassword trims, so whitespace around a stored hash is ignored.
    const QByteArray hash = storedHash.trimmed().toLatin1();
    // A length below STRBYTES leaves room for the terminating NUL libsodium expects.
    if (!hash.startsWith(crypto_pwhash_argon2id_STRPREFIX) || hash.size() >= crypto_pwhash_STRBYTES)
        return StoredPassword::NotAHash;
    // Any cost will do here: only a text that does not parse gives -1.
    if (crypto_pwhash_argon2id_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_MIN,
                                                crypto_pwhash_MEMLIMIT_MIN) == -1)
        return StoredPassword::NotAHash;
    // At most ten digits keeps each value within toULongLong's range. Example:
    // "$argon2id$v=19$m=65536,t=2,p=1$…" captures 65536, 2 and 1.
    static const QRegularExpression costs(QStringLiteral("^\\$argon2id\\$v=\\d+\\$m=(\\d{1,10}),t=(\\d{1,10}),p=(\\d{1,10})\\$"));
    const QRegularExpressionMatch match = costs.match(QString::fromLatin1(hash));
    if (!match.hasMatch())
        return StoredPassword::NotAHash;
    const bool accepted = AcceptedCost(match.captured(1).toULongLong(), match.captured(2).toULongLong(),
                                       match.captured(3).toULongLong());
    return accepted ? StoredPassword::Accepted : StoredPassword::UnacceptedCost;
}

QString AcceptedHashCostText()
{
    // Whole MiB by integer division of the KiB bounds.
    return QStringLiteral("Argon2id 메모리 %1~%2 MiB, 반복 %3~%4회")
        .arg(LeastMemoryKib / 1024)
        .arg(MostMemoryKib / 1024)
        .arg(LeastPasses)
        .arg(MostPasses);
}

bool VerifyPassword(const QString& storedHash, const QString& password)
{
    if (CheckStoredPassword(storedHash) != StoredPassword::Accepted)
        return false;
    // constData of a QByteArray is NUL-terminated, as crypto_pwhash_str_verify requires.
    const QByteArray hash = storedHash.trimmed().toLatin1();
    const QByteArray utf8 = password.toUtf8();
    // A result of 0 means the password matches; anything else is a mismatch or failure.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

void UseCheapPasswordHashes(bool cheap)
{
    cheapHashes = cheap;
}

} // namespace platform
