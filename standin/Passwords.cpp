#include "ServerImpl.h"

#include <sodium.h>

#include <atomic>

namespace standin {

namespace {

std::atomic<quint64> gVerifications{0};

} // namespace

std::optional<QByteArray> hashPassword(const Options& options, const QString& password)
{
    QByteArray secret = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // INTERACTIVE is libsodium's cost for a login; MIN exists only so tests do not spend seconds
    // hashing demo accounts (Options::fastPasswordHashing).
    const auto ops =
        options.fastPasswordHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem =
        options.fastPasswordHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const int result = crypto_pwhash_str(hash, secret.constData(), quint64(secret.size()), ops, mem);
    sodium_memzero(secret.data(), std::size_t(secret.size()));
    if (result != 0)
        return std::nullopt;
    return QByteArray(hash);
}

bool verifyPassword(const QByteArray& hash, const QString& password)
{
    ++gVerifications;
    QByteArray secret = password.toUtf8();
    // The cost travels inside the hash, so this works for both hashing costs.
    const bool match =
        crypto_pwhash_str_verify(hash.constData(), secret.constData(), quint64(secret.size())) == 0;
    sodium_memzero(secret.data(), std::size_t(secret.size()));
    return match;
}

quint64 passwordVerifications()
{
    return gVerifications;
}

} // namespace standin
