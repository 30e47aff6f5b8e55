#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct evp_md_ctx_st;

namespace brumelo {

class Sha256
{
public:
    Sha256();

    static QByteArray of(QByteArrayView data);

    void add(QByteArrayView data);

    /// The 32 bytes of the digest. Nothing can be added afterwards.
    QByteArray finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st *)> m_context;
};

} // namespace brumelo
