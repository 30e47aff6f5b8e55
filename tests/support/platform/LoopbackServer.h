#pragma once

#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace brumelo::test {

struct WebRequest
{
    QByteArray method;
    /// Path and query, as they were sent.
    QByteArray target;
    /// By name in lower case.
    std::map<QByteArray, QByteArray> headers;
    QByteArray body;
    std::chrono::steady_clock::time_point arrived;
};

struct WebAnswer
{
    QByteArray body;
    int status = 200;
    std::map<QByteArray, QByteArray> headers = {};
    /// Keeps the connection open and sends nothing.
    bool hangs = false;
    /// Sent only by `releaseHeld`.
    bool isHeld = false;
};

/// An HTTP server on this machine that records its requests. It answers 404 unless told otherwise.
class LoopbackServer
{
public:
    /// With TLS it shows a certificate of its own making, which this process trusts only when asked to.
    enum Security { plain, trustedTLS, untrustedTLS };

    explicit LoopbackServer(Security security = plain);

    QUrl url(const QString &path = {}) const;

    /// For requests with exactly this path, whatever their query.
    void serve(const QByteArray &path, const WebAnswer &answer);
    void serve(const QByteArray &path, std::function<WebAnswer(const WebRequest &)> answer);

    /// Sends the answers that were held, in the order of their requests.
    void releaseHeld();

    std::vector<WebRequest> requests;

private:
    void respond(QTcpSocket &socket, const WebRequest &request);
    static void send(QTcpSocket &socket, WebAnswer answer);

    std::map<QByteArray, std::function<WebAnswer(const WebRequest &)>> m_routes;
    QString m_scheme;
    std::unique_ptr<QTcpServer> m_server;
    std::vector<std::pair<QPointer<QTcpSocket>, WebAnswer>> m_held;
};

/// A certificate of our own making for 127.0.0.1, with its key, which the web requests of this process
/// trust from then on.
QSslConfiguration trustedServerIdentity();

} // namespace brumelo::test
