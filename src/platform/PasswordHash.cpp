#include "platform/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace platform {

namespace {
bool cheapHashes = false;

void InitSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}
} // namespace

QString HashPassword(const QString& password)
{
    InitSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const auto ops = cheapHashes ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = cheapHashes ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()), ops, mem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& storedHash, const QString& password)
{
    InitSodium();
    const QByteArray hash = storedHash.trimmed().toLatin1();
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool IsPasswordHash(const QString& storedHash)
{
    InitSodium();
    const QByteArray hash = storedHash.trimmed().toLatin1();
    if (!hash.startsWith(crypto_pwhash_argon2id_STRPREFIX) || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    // Any cost will do: only a text that does not parse gives -1.
    return crypto_pwhash_argon2id_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_MIN,
                                                   crypto_pwhash_MEMLIMIT_MIN) != -1;
}

void UseCheapPasswordHashes(bool cheap)
{
    cheapHashes = cheap;
}

} // namespace platform
