/*
 * Sends GET and POST requests through one shared network manager and gives each answer as the
 * result of a coroutine. `fetch` checks the scheme, starts the request, attaches the limits on
 * size and time, and suspends until the reply has finished. A limit that is exceeded aborts the
 * reply, so every sent request ends at the same point, where flag, status and error tell the
 * outcomes apart.
 */
#include "platform/web/Http.h"

#include "base/Async.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace brumelo {

namespace {

QNetworkAccessManager &network()
{
    // The application object owns the manager. The pointer turns null when that deletes it, so a
    // later application gets a new manager.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QNetworkReply *send(const HttpRequest &request)
{
    QNetworkRequest prepared(request.url);
    for (const auto &[name, value] : request.headers)
        prepared.setRawHeader(name, value);
    prepared.setTransferTimeout(static_cast<int>(request.timeout.count()));
    prepared.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
    prepared.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request.body ? network().post(prepared, *request.body) : network().get(prepared);
}

/// Qt counts an error status as an error too; those codes lie above the ones for transport.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Transport and proxy errors have the codes 1 to 199 and `ContentAccessDenied` is 201, so a
    // 404 (`ContentNotFoundError`, 203) is no transport error. The two protocol errors lie higher
    // and are named singly.
    return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
           || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

QString failureText(QNetworkReply::NetworkError error)
{
    switch (error) {
    // `abort` reports a cancellation, so the total time limit ends up here too.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return "Zeitüberschreitung bei der Anforderung.";
    case QNetworkReply::HostNotFoundError:
        return "Der Server wurde nicht gefunden. Prüfe die Internetverbindung.";
    case QNetworkReply::SslHandshakeFailedError:
        return "Es konnte keine sichere Verbindung zum Server hergestellt werden.";
    case QNetworkReply::RemoteHostClosedError:
        return "Die Netzwerkverbindung wurde unterbrochen.";
    default:
        return "Die Verbindung zum Server konnte nicht hergestellt werden.";
    }
}

} // namespace

bool isWebAddress(const QUrl &address)
{
    return address.scheme() == "http" || address.scheme() == "https";
}

Task<HttpResponse> fetch(HttpRequest request)
{
    if (!isWebAddress(request.url))
        throw HttpError("Die Adresse wird nicht unterstützt.");

    const std::unique_ptr<QNetworkReply> reply(send(request));
    // Takes the reply from the manager, which would otherwise delete it as its child while `reply`
    // still owns it.
    reply->setParent(nullptr);
    bool isTooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
        // An unknown total is -1, so then the received bytes decide; an announced length of
        // 70,000,000 exceeds the default limit at the first progress signal. The flag is set
        // before `abort`, so a signal sent during it does not abort again.
        if (std::max(received, total) > request.largestAnswer && !std::exchange(isTooLarge, true))
            reply->abort();
    });
    if (request.sent)
        QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), request.sent,
                         Qt::SingleShotConnection);
    if (request.totalTimeout)
        QTimer::singleShot(*request.totalTimeout, reply.get(), &QNetworkReply::abort);
    // Waiting for the signal of a reply that has already finished would never end.
    if (!reply->isFinished())
        co_await signalled(reply.get(), &QNetworkReply::finished);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Comes first, because the abort also leaves an error that would read as a timeout.
    if (isTooLarge)
        throw HttpError("Die Antwort des Servers ist zu groß.");
    if (status == 0 || isTransportError(reply->error()))
        throw HttpError(failureText(reply->error()));
    co_return HttpResponse{status, reply->readAll(),
                           reply->header(QNetworkRequest::ContentTypeHeader).toString()};
}

} // namespace brumelo
