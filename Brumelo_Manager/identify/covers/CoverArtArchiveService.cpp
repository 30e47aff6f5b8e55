/*
 * Fetches a release's list of covers, and the bytes of one cover for saving or for preview, from
 * the Cover Art Archive. The requests are built by requestFor, which refuses an address that is
 * not a web address with the error its caller names. The list is found under the service's base
 * address, but the images are fetched from the addresses in the CoverArtImage, so those two
 * methods need no instance.
 */
#include "identify/covers/CoverArtArchiveService.h"

#include "base/StableSort.h"
#include "base/Text.h"
#include "identify/covers/CoverStoring.h"
#include "identify/web/Requests.h"
#include "platform/web/Http.h"

namespace brumelo {

namespace {

using namespace std::chrono_literals;

QString textOf(CoverArtArchiveErrorCase errorCase, int status)
{
    switch (errorCase) {
    case CoverArtArchiveError::http:
        return status == 404 ? "Für diese Veröffentlichung wurde kein Cover gefunden."
                             : formatted("Das Cover-Archiv antwortete mit HTTP-Status %1.", status);
    case CoverArtArchiveError::invalidReleaseID:
        return "Die MusicBrainz Release-ID ist ungültig.";
    case CoverArtArchiveError::invalidResponse:
        return "Das Cover-Archiv hat eine ungültige Antwort gesendet.";
    case CoverArtArchiveError::downloadFailed:
        return "Das Cover konnte nicht heruntergeladen werden.";
    case CoverArtArchiveError::previewFailed:
        return "Die Cover-Vorschau konnte nicht geladen werden.";
    }
    // Each case above returns. A new error case needs its own text there, since arriving here is
    // undefined behaviour.
    Q_UNREACHABLE();
}

/// `notWeb` is the failure for an address from which no HTTP answer can come.
HttpRequest requestFor(const QUrl &address, CoverArtArchiveErrorCase notWeb)
{
    if (!isWebAddress(address))
        throw CoverArtArchiveError(notWeb);
    return {.url = address, .headers = {{"User-Agent", userAgent()}}, .timeout = 30s, .totalTimeout = 35s};
}

// Drops parameters after the type: "image/png; charset=binary" gives "image/png". Without a
// content type the result is empty, which downloadImage relies on.
QString mimeTypeOf(const HttpResponse &response)
{
    return response.contentType.section(';', 0, 0).trimmed();
}

} // namespace

CoverArtArchiveError::CoverArtArchiveError(CoverArtArchiveErrorCase errorCase, int status)
    : CasedError(errorCase, textOf(errorCase, status))
{
}

Task<std::vector<CoverArtImage>> CoverArtArchiveService::fetchImages(QString releaseID) const
{
    const auto segment = pathSegment(releaseID.trimmed());
    if (!segment)
        throw CoverArtArchiveError(CoverArtArchiveError::invalidReleaseID);

    // The segment is taken as already encoded, so Qt does not escape its percent signs again.
    HttpRequest request = requestFor(m_base.resolved(QUrl::fromEncoded("/release/" + *segment)),
                                     CoverArtArchiveError::invalidResponse);
    request.headers["Accept"] = "application/json";
    request.timeout = 60s;
    const HttpResponse response = co_await fetch(request);
    if (response.status != 200)
        throw CoverArtArchiveError(CoverArtArchiveError::http, response.status);

    auto images = Json::parse(response.body)["images"].list(&CoverArtImage::fromJson);
    // Stable, so covers of equal rank stay in the archive's order.
    stableSort(images, &CoverArtImage::sortsBefore);
    co_return images;
}

Task<ID3Tag::Picture> CoverArtArchiveService::downloadImage(CoverArtImage image)
{
    const QUrl address = image.fullSizeURL();
    const HttpResponse response = co_await fetch(requestFor(address, CoverArtArchiveError::downloadFailed));
    if (!response.isSuccess())
        throw CoverArtArchiveError(CoverArtArchiveError::downloadFailed);
    // When the answer states no type, the extension in the address decides: "png" gives image/png
    // and everything else image/jpeg.
    const QString stated = mimeTypeOf(response);
    co_return ID3Tag::Picture{response.body,
                              stated.isEmpty() ? mimeTypeByExtension(toPath(address.path())) : stated};
}

Task<QByteArray> CoverArtArchiveService::previewImage(CoverArtImage image)
{
    const HttpResponse response =
        co_await fetch(requestFor(image.previewURL(), CoverArtArchiveError::previewFailed));
    // The type is checked as well, so an HTML page sent with a success status ends as
    // previewFailed and is not passed on as an image.
    if (!response.isSuccess() || !mimeTypeOf(response).startsWith("image/"))
        throw CoverArtArchiveError(CoverArtArchiveError::previewFailed);
    co_return response.body;
}

} // namespace brumelo
