#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace brumelo::test {

/// An HTTPS server on this machine that sees requests as one elsewhere would. It runs on a thread of
/// its own, so that it notes when each request arrives whatever this process's main thread does; it
/// keeps each connection open for further requests; and it takes `handshake` before it greets a new
/// connection, as a server far away does.
class DistantServer
{
public:
    using Clock = std::chrono::steady_clock;

    /// Answers 200 with the body given for a path, whatever the query, and 404 to other paths.
    DistantServer(std::map<QByteArray, QByteArray> answers, std::chrono::milliseconds handshake);
    ~DistantServer();

    QUrl url() const;

    /// When each request had arrived whole, in their order.
    std::vector<Clock::time_point> arrivals() const;

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace brumelo::test
