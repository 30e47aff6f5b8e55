/*
 * Runs fpcalc on an audio file, posts the fingerprint and duration to the AcoustID lookup service
 * and hands the answer to readLookupResponse. A blank key is refused before the tool is started.
 * The fingerprint is made in the background, and the request then goes through a rate gate that
 * all lookups share.
 */
#include "identify/acoustid/AcoustIDService.h"

#include "audiofiles/MediaTool.h"
#include "base/Json.h"
#include "base/Text.h"
#include "identify/acoustid/AcoustIDError.h"
#include "identify/acoustid/LookupResponse.h"
#include "identify/web/RateGate.h"
#include "identify/web/Requests.h"

#include <cmath>

namespace brumelo {

namespace {

using namespace std::chrono_literals;

struct FingerprintOutput
{
    double duration = 0;
    QString fingerprint;
};

std::optional<FingerprintOutput> readFingerprint(const QByteArray &output)
try {
    const Json json = Json::parse(output);
    const FingerprintOutput result{json["duration"].number(), json["fingerprint"].text()};
    return result.duration > 0 && !result.fingerprint.isEmpty() ? std::optional(result) : std::nullopt;
} catch (const JsonError &) {
    return std::nullopt;
}

FingerprintOutput runFingerprint(const Path &file)
{
    const Path fpcalc = MediaTool::require("fpcalc");
    QByteArray output;
    try {
        // fpcalc 1.5.1 takes the end of a track that is shorter than the analysis for a failure, but
        // still prints the whole fingerprint.
        output = MediaTool::run(fpcalc, {"-json", "-length", "120", file},
                                {.harmlessError = "Error decoding audio frame (End of file)"});
    } catch (const MediaToolError &error) {
        // Audio too short for a fingerprint is no fault of the tool.
        if (!error.message().endsWith("Empty fingerprint"))
            throw;
    }
    // After a tolerated "Empty fingerprint" error `output` is still empty, so nothing is read from
    // it and the caller gets invalidFingerprint with the file's name.
    if (const auto result = readFingerprint(output))
        return *result;
    throw AcoustIDError(AcoustIDError::invalidFingerprint, fileName(file));
}

// Only the values pass through queryValue, so the names must be ones that need no escaping.
QByteArray formBody(const std::map<QByteArray, QString> &form)
{
    QByteArrayList pairs;
    for (const auto &[name, value] : form)
        pairs << name + '=' + queryValue(value);
    return pairs.join('&');
}

RateGate &lookupRateGate()
{
    // Static, so there is one gate however many services exist; a gate for each service would not
    // space their requests against each other.
    static RateGate gate(360ms);
    return gate;
}

} // namespace

Task<std::vector<AcoustIDMatch>> AcoustIDService::lookup(Path fileURL, QString clientKey) const
{
    if (isBlank(clientKey))
        throw AcoustIDError(AcoustIDError::missingClientKey);

    HttpRequest request{
        .url = m_base.resolved(QUrl("/v2/lookup")),
        .headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
                    {"Accept", "application/json"}},
        .timeout = 60s,
    };
    const FingerprintOutput output = co_await inBackground([fileURL] { return runFingerprint(fileURL); });
    // The duration is rounded to whole seconds, so 215.6 is sent as 216.
    request.body = formBody({
        {"client", clientKey},
        {"duration", decimalText(std::round(output.duration), 0)},
        {"fingerprint", output.fingerprint},
        {"format", "json"},
        {"meta", "recordings+releases"},
    });
    co_return readLookupResponse(co_await lookupRateGate().send(std::move(request)));
}

} // namespace brumelo
