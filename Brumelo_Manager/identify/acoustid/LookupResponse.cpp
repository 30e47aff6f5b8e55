/*
 * Turns the lookup service's HTTP answer into matches sorted by score. A failed HTTP status is
 * reported before parsing. The body is then walked through Node, which throws a JsonError with the
 * path of the first value that does not fit, and readLookupResponse rethrows it with the HTTP
 * status, the content type and the start of the body. Results are flattened on the way: each
 * recording with a title becomes a match that carries the ID and score of its result.
 */
#include "identify/acoustid/LookupResponse.h"

#include "base/Json.h"
#include "base/StableSort.h"
#include "base/Text.h"
#include "identify/acoustid/AcoustIDError.h"

#include <QStringDecoder>

namespace brumelo {

namespace {

/// A place in the answer. Unlike `Json` it knows its whole path, which the diagnostic reports.
class Node
{
public:
    explicit Node(QJsonValue value, QStringList path = {})
        : m_value(std::move(value)), m_path(std::move(path))
    {
    }

    // A missing key gives an undefined node and no error, so callers can ask isAbsent first.
    // Stepping further into such a node does throw, as does using a key on anything but an object.
    Node operator[](const QString &key) const
    {
        return Node(as(QJsonValue::Object, "Dictionary")[key], m_path + QStringList{key});
    }

    const QJsonValue &value() const { return m_value; }
    bool isAbsent() const { return m_value.isUndefined() || m_value.isNull(); }
    QString text() const { return as(QJsonValue::String, "String").toString(); }
    double number() const { return as(QJsonValue::Double, "Double").toDouble(); }
    std::optional<QString> optionalText() const { return isAbsent() ? std::nullopt : std::optional(text()); }

    /// None when the list is absent.
    std::vector<Node> elements() const
    {
        std::vector<Node> nodes;
        // An absent or null list counts as empty, but any other type throws. Each element adds its
        // position to the path, so the third recording of the first result is "results.Index
        // 0.recordings.Index 2".
        const QJsonArray array = isAbsent() ? QJsonArray() : as(QJsonValue::Array, "Array").toArray();
        for (const QJsonValue &element : array)
            nodes.emplace_back(element, m_path + QStringList{formatted("Index %1", nodes.size())});
        return nodes;
    }

private:
    const QJsonValue &as(QJsonValue::Type type, const QString &typeName) const
    {
        if (m_value.type() == type)
            return m_value;
        // A first recording without an ID gives "Feld 'id' fehlt (results.Index 0.recordings.Index
        // 0).": the last step of the path is the field, the rest is where it was looked for.
        if (m_value.isUndefined())
            throw JsonError(
                formatted("Feld '%1' fehlt (%2).", m_path.last(), m_path.first(m_path.size() - 1).join('.')));
        if (m_value.isNull())
            throw JsonError(formatted("Leerer Wert für %1 (%2).", m_path.join('.'), typeName));
        throw JsonError(formatted("Unerwarteter Datentyp für %1 (%2).", m_path.join('.'), typeName));
    }

    QJsonValue m_value;
    QStringList m_path;
};

QString datePart(const Json &part)
{
    return part.value().isString() ? part.text() : QString::number(part.integer());
}

/// A text, or an object of year, month and day. A date that is neither does not spoil its release.
QString readDate(const Json &date)
try {
    if (date.value().isString())
        return date.text();
    // The year is required, as its failure leaves the whole date empty, while month and day may be
    // absent. Year 1997 and month 5 give "1997-05".
    QString text = datePart(date["year"]);
    for (const char *key : {"month", "day"}) {
        if (const auto part = date[key].optional(datePart))
            text += '-' + zeroPadded(parseInteger(*part).value_or(0), 2);
    }
    return text;
} catch (const JsonError &) {
    return {};
}

// An artist may lack an ID but not a name: a missing name throws, and that fails the whole answer.
std::vector<AcoustIDArtist> readArtists(const Node &list)
{
    std::vector<AcoustIDArtist> artists;
    for (const Node &artist : list.elements())
        artists.push_back({artist["id"].optionalText(), artist["name"].text()});
    return artists;
}

std::vector<AcoustIDRelease> readReleases(const Node &list)
{
    std::vector<AcoustIDRelease> releases;
    for (const Node &release : list.elements())
        releases.push_back({release["id"].text(), release["title"].text(),
                            readDate(Json(release["date"].value())), readArtists(release["artists"])});
    return releases;
}

std::vector<AcoustIDMatch> readMatches(const Node &results)
{
    std::vector<AcoustIDMatch> matches;
    for (const Node &result : results.elements()) {
        // Read once for all recordings of the result, so these tie on score and the stable sort
        // keeps them in the order of the answer.
        const QString acoustID = result["id"].text();
        const double score = result["score"].number();
        for (const Node &recording : result["recordings"].elements()) {
            // The service also lists recordings that it knows only by their id. Such a one cannot be
            // offered as a match, but it must not cost the user the others.
            if (recording["title"].isAbsent())
                continue;
            matches.push_back({acoustID, score, recording["id"].text(), recording["title"].text(),
                               joinedNames(readArtists(recording["artists"])),
                               readReleases(recording["releases"])});
        }
    }
    return matches;
}

void sortMatchesByScore(std::vector<AcoustIDMatch> &matches)
{
    stableSort(matches, std::greater(), &AcoustIDMatch::score);
}

QString decodingDiagnostic(const JsonError &error, const HttpResponse &response)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result as a QString runs the decoder here, so hasError below already speaks of
    // these bytes.
    const QString preview = decoder(response.body.left(500));
    return formatted("HTTP %1, Content-Type %2: %3 Antwort: %4", response.status,
                     response.contentType.isEmpty() ? "unbekannt" : response.contentType, error.message(),
                     decoder.hasError() ? "(keine lesbare Antwort)" : preview.trimmed());
}

} // namespace

std::vector<AcoustIDMatch> readLookupResponse(const HttpResponse &response)
try {
    if (!response.isSuccess())
        throw AcoustIDError(AcoustIDError::http, QString::number(response.status));

    const Node answer(Json::parse(response.body).value());
    const QString status = answer["status"].text();
    const auto message =
        answer["error"].isAbsent() ? std::nullopt : answer["error"]["message"].optionalText();
    // The results are read before the status is judged. An error answer without a results list
    // gives no matches and still reaches its message, while malformed results are reported as
    // invalidResponse whatever the status says.
    std::vector<AcoustIDMatch> matches = readMatches(answer["results"]);
    if (status != "ok")
        throw AcoustIDError(AcoustIDError::service, message.value_or("Unbekannter AcoustID-Fehler"));
    sortMatchesByScore(matches);
    return matches;
} catch (const JsonError &error) {
    throw AcoustIDError(AcoustIDError::invalidResponse, decodingDiagnostic(error, response));
}

} // namespace brumelo
