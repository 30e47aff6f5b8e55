#pragma once

#include "base/Task.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace brumelo {

/// No answer came: the address, the connection or the certificate is bad, or it took too long.
class HttpError : public Error
{
public:
    using Error::Error;
};

struct HttpRequest
{
    QUrl url;
    std::map<QByteArray, QByteArray> headers;
    /// With a body the request is a POST.
    std::optional<QByteArray> body;
    /// The longest pause between two pieces of the answer.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
    /// The longest that the whole exchange may take.
    std::optional<std::chrono::milliseconds> totalTimeout;
    qint64 largestAnswer = 64'000'000;
    /// Called once the request has left, which can be well after `fetch` was called: the connection
    /// may have to be made first.
    std::function<void()> sent = {};
};

struct HttpResponse
{
    int status = 0;
    QByteArray body;
    QString contentType = {};

    bool isSuccess() const { return status >= 200 && status < 300; }
};

/// Whether the scheme is http or https.
bool isWebAddress(const QUrl &address);

/// Gives the answer whatever its status. Only http and https are fetched, also after a redirect, and
/// never http after https. No cookies are kept and nothing is cached.
Task<HttpResponse> fetch(HttpRequest request);

} // namespace brumelo
