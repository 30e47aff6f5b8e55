/*
 * Runs a child process and gathers what it writes, on the calling thread. Each of its two output
 * streams gets a channel, which is either a file given by the caller or a pipe. The child is
 * spawned onto the channels, the pipes are read until both have closed, and only then is its exit
 * awaited, so a child with much output cannot block on a full pipe. A stop request kills from
 * whichever thread makes it; the closing pipes then end the reading.
 */
#include "platform/host/Process.h"

#include "base/Async.h"
#include "base/Text.h"

#include <array>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

namespace brumelo {

namespace {

[[noreturn]] void failLaunch(const Path &executable, int code)
{
    throw LaunchError(
        formatted("„%1“ konnte nicht gestartet werden. %2", fileName(executable), systemErrorText(code)));
}

/// One output stream of the child, seen from our side.
class Channel
{
public:
    // With a file there is no pipe, and our end stays closed from the start. Both pipe ends are
    // close-on-exec, so that programs started meanwhile do not inherit them and hold the stream
    // open.
    Channel(const Path &executable, const ProcessStream &stream, QByteArray &collected)
        : m_stream(stream), m_collected(collected)
    {
        if (stream.file)
            return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            failLaunch(executable, errno);
        m_ourEnd = Descriptor(ends[0]);
        m_childEnd = Descriptor(ends[1]);
    }

    int childEnd() const { return m_stream.file ? m_stream.file->descriptor() : m_childEnd.get(); }
    void closeChildEnd() { m_childEnd = Descriptor(); }
    const Descriptor &ourEnd() const { return m_ourEnd; }

    // Does one read of at most 65536 bytes, so neither stream starves the other. End of stream and
    // a read error both close our end, which is what finishes the loop in `receiveUntilClosed`. A
    // consumer gets a view into the local buffer, valid only during its call.
    void receive()
    {
        std::array<char, 1 << 16> buffer;
        const auto count = TEMP_FAILURE_RETRY(::read(m_ourEnd.get(), buffer.data(), buffer.size()));
        if (count <= 0)
            m_ourEnd = Descriptor();
        else if (m_stream.consume)
            m_stream.consume(QByteArrayView(buffer.data(), count));
        else
            m_collected.append(buffer.data(), count);
    }

private:
    const ProcessStream &m_stream;
    QByteArray &m_collected;
    Descriptor m_ourEnd;
    Descriptor m_childEnd;
};

using Channels = std::array<Channel, 2>;

pid_t spawn(const Path &executable, const Arguments &arguments, Channels &channels, bool leadsGroup)
{
    std::vector<char *> argv{const_cast<char *>(executable.c_str())};
    for (const Argument &argument : arguments) {
        // The child sees C strings, so an argument with a NUL byte inside would arrive cut short.
        // It is refused instead.
        if (argument.bytes.find('\0') != std::string::npos)
            failLaunch(executable, EINVAL);
        argv.push_back(const_cast<char *>(argument.bytes.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made here lose the close-on-exec flag, so the child keeps exactly these.
    posix_spawn_file_actions_adddup2(&actions, channels[0].childEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, channels[1].childEnd(), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // With the group attribute left at 0, the child's own id becomes the group's id, which is why
    // `runProcess` can kill `-child`.
    posix_spawnattr_setflags(&attributes, leadsGroup ? POSIX_SPAWN_SETPGROUP : 0);

    pid_t child = 0;
    const int code = ::posix_spawn(&child, executable.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0)
        failLaunch(executable, code);
    // As long as we hold a writing end ourselves, the pipe never reports its end and the reading
    // would not finish.
    for (Channel &channel : channels)
        channel.closeChildEnd();
    return child;
}

void receiveUntilClosed(Channels &channels)
{
    while (channels[0].ourEnd().isOpen() || channels[1].ourEnd().isOpen()) {
        pollfd watched[] = {{channels[0].ourEnd().get(), POLLIN, 0}, {channels[1].ourEnd().get(), POLLIN, 0}};
        TEMP_FAILURE_RETRY(::poll(watched, 2, -1));
        for (std::size_t index = 0; index < channels.size(); ++index) {
            // Any event counts, not just POLLIN: a hang-up is reported unasked, and the read that
            // follows returns 0 and closes the channel.
            if (watched[index].revents)
                channels[index].receive();
        }
    }
}

} // namespace

Arguments operator+(Arguments first, const Arguments &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

ProcessResult runProcess(const Path &executable, const Arguments &arguments, const ProcessOptions &options)
{
    throwIfStopped(options.stop);
    ProcessResult result;
    Channels channels{Channel(executable, options.output, result.output),
                      Channel(executable, options.errorOutput, result.errorOutput)};
    // A stop must reach the child's own children too, which would keep its streams open.
    const bool leadsGroup = options.stop.stop_possible();
    const pid_t child = spawn(executable, arguments, channels, leadsGroup);

    // The child is reaped last of all, so that its id cannot have passed to another process when we
    // kill it. It still runs at that point only when a consumer has thrown.
    const auto killChild = [=] { ::kill(leadsGroup ? -child : child, SIGKILL); };
    const auto reap = qScopeGuard([&] {
        killChild();
        TEMP_FAILURE_RETRY(::waitpid(child, nullptr, 0));
    });
    // Declared after `reap`, so it is destroyed first. Its destructor waits for a kill running on
    // another thread, so no stop can signal the id once the child is reaped. If a stop came in
    // before this line, the kill happens right here.
    const std::stop_callback onStop(options.stop, killChild);

    receiveUntilClosed(channels);
    siginfo_t ending{};
    // WNOWAIT leaves the child as a zombie, and its id taken, until `reap` collects it.
    TEMP_FAILURE_RETRY(::waitid(P_PID, child, &ending, WEXITED | WNOWAIT));
    throwIfStopped(options.stop);
    // Exit code 3 gives 3; a child ended by SIGKILL, number 9, gives 137.
    result.exitStatus = ending.si_code == CLD_EXITED ? ending.si_status : 128 + ending.si_status;
    return result;
}

} // namespace brumelo
