#include "support/platform/LoopbackServer.h"

#include "base/Uuid.h"
#include "platform/host/Process.h"

#include <QNetworkProxy>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

namespace brumelo::test {

namespace {

/// Nothing while the request is incomplete.
std::optional<WebRequest> parseRequest(const QByteArray &received)
{
    // The blank line ends the head. Its four bytes belong to neither head nor body, hence the `+
    // 4` below.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    QByteArrayList lines = received.first(headEnd).split('\n');
    const QByteArrayList start = lines.takeFirst().split(' ');
    WebRequest request{
        start.value(0), start.value(1), {}, received.sliced(headEnd + 4), std::chrono::steady_clock::now()};
    // Only the first colon divides a line: "Host: a:1" gives "host" and "a:1". Trimming also drops
    // the "\r" that splitting at "\n" leaves.
    for (const QByteArray &line : lines)
        request.headers[line.left(line.indexOf(':')).toLower()] = line.mid(line.indexOf(':') + 1).trimmed();
    // With a length of 5 and 3 bytes of body, the caller has to try again once more has arrived.
    // Without this header, the request is complete at the end of its head.
    const auto length = request.headers.find("content-length");
    if (length != request.headers.end() && request.body.size() < length->second.toLongLong())
        return std::nullopt;
    return request;
}

QSslConfiguration serverIdentity(bool isTrusted)
{
    // The key and the certificate both go to standard output, so this one text is parsed for each
    // of them below.
    const QByteArray pem =
        runProcess("/usr/bin/openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                        "ec_paramgen_curve:P-256", "-nodes", "-keyout", "-", "-subj",
                                        "/CN=" + newUuidText(), "-addext", "subjectAltName=IP:127.0.0.1"})
            .output;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The default is set before the server's own certificate and key are added: it gains a trusted
    // authority, but never the key. The trust outlasts the server.
    if (isTrusted) {
        configuration.addCaCertificate(QSslCertificate(pem));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    configuration.setLocalCertificate(QSslCertificate(pem));
    configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

std::unique_ptr<QTcpServer> secureServer(bool isTrusted)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(serverIdentity(isTrusted));
    return server;
}

} // namespace

QSslConfiguration trustedServerIdentity()
{
    return serverIdentity(true);
}

LoopbackServer::LoopbackServer(Security security)
    : m_scheme(security == plain ? "http" : "https"),
      m_server(security == plain ? std::make_unique<QTcpServer>() : secureServer(security == trustedTLS))
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Without a port the system picks a free one, which `url` reads back, so tests that run side
    // by side don't collide.
    if (!m_server->listen(QHostAddress::LocalHost))
        throw std::runtime_error("Cannot listen on the loopback interface.");
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // The buffer lives in the lambda, so each connection has its own and keeps it from one
        // signal to the next.
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, socket, received = QByteArray()]() mutable {
                             if (const auto request = parseRequest(received += socket->readAll()))
                                 respond(*socket, *request);
                         });
    });
}

QUrl LoopbackServer::url(const QString &path) const
{
    return QUrl(m_scheme + "://127.0.0.1:" + QString::number(m_server->serverPort()) + path);
}

void LoopbackServer::serve(const QByteArray &path, const WebAnswer &answer)
{
    m_routes[path] = [answer](const WebRequest &) { return answer; };
}

void LoopbackServer::serve(const QByteArray &path, std::function<WebAnswer(const WebRequest &)> answer)
{
    m_routes[path] = std::move(answer);
}

void LoopbackServer::respond(QTcpSocket &socket, const WebRequest &request)
{
    requests.push_back(request);
    const auto route = m_routes.find(request.target.split('?').first());
    WebAnswer answer = route == m_routes.end() ? WebAnswer{"", 404} : route->second(request);
    if (answer.hangs)
        return;
    if (answer.isHeld)
        m_held.emplace_back(&socket, answer);
    else
        send(socket, answer);
}

void LoopbackServer::releaseHeld()
{
    // The list is emptied first, so an answer held while this loop runs waits for the next call. A
    // socket that was deleted meanwhile reads as null and is skipped.
    for (auto &[socket, answer] : std::exchange(m_held, {})) {
        if (socket)
            send(*socket, answer);
    }
}

void LoopbackServer::send(QTcpSocket &socket, WebAnswer answer)
{
    // A length that the route set itself stays, so an answer can announce 100 bytes and break off
    // after 10.
    answer.headers.try_emplace("Content-Length", QByteArray::number(answer.body.size()));
    socket.write("HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\nConnection: close\r\n");
    for (const auto &[name, value] : answer.headers)
        socket.write(name + ": " + value + "\r\n");
    socket.write("\r\n" + answer.body);
    // Closes only once the bytes written above have gone out.
    socket.disconnectFromHost();
}

} // namespace brumelo::test
