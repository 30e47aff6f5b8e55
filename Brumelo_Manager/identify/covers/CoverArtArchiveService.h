#pragma once

#include "audiofiles/ID3Tag.h"
#include "base/Task.h"
#include "identify/covers/CoverArtImage.h"

namespace brumelo {

enum class CoverArtArchiveErrorCase {
    http,
    invalidReleaseID,
    invalidResponse,
    downloadFailed,
    previewFailed
};

class CoverArtArchiveError : public CasedError<CoverArtArchiveErrorCase>
{
public:
    using enum CoverArtArchiveErrorCase;

    /// Only `http` has a status.
    explicit CoverArtArchiveError(CoverArtArchiveErrorCase errorCase, int status = 0);
};

/// The requests throw a `CoverArtArchiveError`, an `HttpError` or a `JsonError`.
class CoverArtArchiveService
{
public:
    explicit CoverArtArchiveService(QUrl base = QUrl("https://coverartarchive.org")) : m_base(std::move(base))
    {
    }

    /// In the order in which they are shown.
    Task<std::vector<CoverArtImage>> fetchImages(QString releaseID) const;

    static Task<ID3Tag::Picture> downloadImage(CoverArtImage image);
    static Task<QByteArray> previewImage(CoverArtImage image);

private:
    QUrl m_base;
};

} // namespace brumelo
