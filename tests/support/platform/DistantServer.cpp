/*
 * Serves fixed answers over TLS from a thread with its own event loop, and notes the time at which
 * a request is complete. A new connection passes from the listener through a timer to greet, where
 * the socket collects bytes until takeRequest finds a whole request, and the reply goes out on the
 * same socket. The answers are set before the thread starts and not changed afterwards, so the
 * mutex guards just the arrivals.
 */
#include "support/platform/DistantServer.h"

#include "support/platform/LoopbackServer.h"

#include <QMutex>
#include <QSemaphore>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <functional>

namespace brumelo::test {

namespace {

/// The path of the first request that `received` holds whole, which it then no longer holds.
std::optional<QByteArray> takeRequest(QByteArray &received)
{
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QByteArray head = received.first(headEnd).toLower();
    qsizetype length = 0;
    // The field name with its leading line break is 17 characters long. Without the field the
    // length stays 0, as for a GET without a body.
    if (const qsizetype field = head.indexOf("\r\ncontent-length:"); field >= 0)
        length = head.mid(field + 17, head.indexOf("\r\n", field + 2) - field - 17).trimmed().toLongLong();
    if (received.size() < headEnd + 4 + length)
        return std::nullopt;
    // Taken from the bytes as received, since head is in lower case: "GET /a?b=1 HTTP/1.1" gives
    // "/a?b=1", and then "/a".
    const QByteArray target = received.first(headEnd).split(' ').value(1);
    received.remove(0, headEnd + 4 + length);
    return target.split('?').first();
}

} // namespace

class DistantServer::Thread : public QThread
{
public:
    Thread(std::map<QByteArray, QByteArray> answers, std::chrono::milliseconds handshake)
        : m_answers(std::move(answers)), m_handshake(handshake), m_identity(trustedServerIdentity())
    {
        start();
        // Waits until run has set m_port, so that port() can read it without a lock.
        m_ready.acquire();
    }

    ~Thread() override
    {
        quit();
        wait();
    }

    quint16 port() const { return m_port; }

    std::vector<Clock::time_point> arrivals() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_arrivals;
    }

private:
    /// Hands each connection on as a bare descriptor, so that its greeting waits in the kernel.
    class Listener : public QTcpServer
    {
    public:
        std::function<void(qintptr)> accept;

    protected:
        void incomingConnection(qintptr descriptor) override { accept(descriptor); }
    };

    void run() override
    {
        Listener listener;
        listener.accept = [this, &listener](qintptr descriptor) {
            // With the listener as its context, the timer fires on this thread and is dropped when
            // run ends.
            QTimer::singleShot(m_handshake, &listener, [this, &listener, descriptor] {
                // A child of the listener, so it is deleted when run returns.
                auto *socket = new QSslSocket(&listener);
                socket->setSocketDescriptor(descriptor);
                greet(socket);
            });
        };
        listener.listen(QHostAddress::LocalHost);
        m_port = listener.serverPort();
        m_ready.release();
        exec();
    }

    void greet(QSslSocket *socket)
    {
        socket->setSslConfiguration(m_identity);
        // The lambda keeps received between calls, as a request can arrive in pieces.
        QObject::connect(
            socket, &QSslSocket::readyRead, socket, [this, socket, received = QByteArray()]() mutable {
                received += socket->readAll();
                // One read can also bring several requests.
                while (const auto path = takeRequest(received)) {
                    {
                        const QMutexLocker lock(&m_mutex);
                        m_arrivals.push_back(Clock::now());
                    }
                    const auto answer = m_answers.find(*path);
                    const QByteArray body = answer == m_answers.end() ? QByteArray() : answer->second;
                    // The length tells the client where the body ends, so that the connection can
                    // carry the next request.
                    socket->write("HTTP/1.1 " + QByteArray(answer == m_answers.end() ? "404" : "200")
                                  + " Status\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                }
            });
        socket->startServerEncryption();
    }

    const std::map<QByteArray, QByteArray> m_answers;
    const std::chrono::milliseconds m_handshake;
    const QSslConfiguration m_identity;
    QSemaphore m_ready;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    std::vector<Clock::time_point> m_arrivals;
};

DistantServer::DistantServer(std::map<QByteArray, QByteArray> answers, std::chrono::milliseconds handshake)
    : m_thread(std::make_unique<Thread>(std::move(answers), handshake))
{
}

// Defined here, where Thread is a complete type, as unique_ptr needs to delete it.
DistantServer::~DistantServer() = default;

QUrl DistantServer::url() const
{
    return QUrl("https://127.0.0.1:" + QString::number(m_thread->port()));
}

std::vector<DistantServer::Clock::time_point> DistantServer::arrivals() const
{
    return m_thread->arrivals();
}

} // namespace brumelo::test
