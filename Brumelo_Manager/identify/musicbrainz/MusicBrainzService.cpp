/*
 * Fetches releases from the MusicBrainz web service, either one by its ID or several by a search
 * for artist and album. Both requests build a target below /ws/2/ and share one helper, which
 * sends it through a rate gate and parses the body as JSON.
 */
#include "identify/musicbrainz/MusicBrainzService.h"

#include "identify/web/RateGate.h"
#include "identify/web/Requests.h"
#include "platform/web/Http.h"

namespace brumelo {

namespace {

using namespace std::chrono_literals;

Task<Json> get(QUrl base, QByteArray target)
{
    // Static, so that all service objects wait at the same gate. MusicBrainz expects about one
    // request a second from a client, and separate gates could add up to more.
    static RateGate gate(1100ms);
    const HttpResponse response = co_await gate.send({
        .url = base.resolved(QUrl::fromEncoded("/ws/2/" + target)),
        .headers = {{"User-Agent", userAgent()}},
        .timeout = 25s,
    });
    co_return Json::parse(response.body);
}

QString searchQuery(const QString &artist, const QString &album)
{
    QStringList terms;
    const auto addTerm = [&](const QString &field, QString text) {
        // Backslashes are escaped before quotes. The other way round, the backslash put before a
        // quote would itself be doubled, and the quote would end the phrase early.
        if (!text.isEmpty())
            terms << field + '"' + text.replace('\\', R"(\\)").replace('"', R"(\")") + '"';
    };
    addTerm("release:", album);
    addTerm("artist:", artist);
    return terms.isEmpty() ? "*" : terms.join(" AND ");
}

} // namespace

Task<MusicBrainzRelease> MusicBrainzService::fetchRelease(QString releaseID) const
{
    // The ID becomes part of the path, so an unusable one is refused before a request is sent.
    const auto segment = pathSegment(releaseID);
    if (!segment)
        throw HttpError("Die MusicBrainz Release-ID ist ungültig.");
    co_return MusicBrainzRelease::fromJson(
        co_await get(m_base, "release/" + *segment + "?inc=recordings+artist-credits+genres&fmt=json"));
}

Task<std::vector<MusicBrainzRelease>> MusicBrainzService::searchReleases(QString artist, QString album) const
{
    // The service reads a bare "+" as a space.
    const QByteArray query = queryValue(searchQuery(artist, album)).replace('+', "%2B");
    const Json answer = co_await get(m_base, "release?query=" + query + "&limit=15&fmt=json");
    co_return answer["releases"].list(&MusicBrainzRelease::fromJson);
}

} // namespace brumelo
