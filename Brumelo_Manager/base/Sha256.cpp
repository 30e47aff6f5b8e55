#include "base/Sha256.h"

#include "base/Error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace brumelo {

namespace {

// Pool threads end after OpenSSL's own clean-up at exit, and then still need it to free their state.
[[maybe_unused]] const int staysUntilTheEnd = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);

void require(bool succeeded)
{
    if (!succeeded)
        throw Error("Die Prüfsumme konnte nicht berechnet werden.");
}

} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
{
    require(m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr));
}

QByteArray Sha256::of(QByteArrayView data)
{
    Sha256 hash;
    hash.add(data);
    return hash.finish();
}

void Sha256::add(QByteArrayView data)
{
    require(EVP_DigestUpdate(m_context.get(), data.data(), data.size()));
}

QByteArray Sha256::finish()
{
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    require(EVP_DigestFinal_ex(m_context.get(), reinterpret_cast<unsigned char *>(digest.data()), nullptr));
    return digest;
}

} // namespace brumelo
