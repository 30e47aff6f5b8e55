#pragma once

#include "base/Error.h"
#include "platform/files/File.h"

#include <string>
#include <vector>

namespace brumelo {

/// The program could not be started.
class LaunchError : public Error
{
public:
    using Error::Error;
};

/// One command-line argument. A path keeps its exact bytes. For fractions, see `decimalText`.
struct Argument
{
    Argument(const char *text) : bytes(text) {}
    Argument(const QString &text) : bytes(text.toStdString()) {}
    Argument(const Path &path) : bytes(path.native()) {}

    bool operator==(const Argument &) const = default;

    std::string bytes;
};

using Arguments = std::vector<Argument>;

Arguments operator+(Arguments first, const Arguments &second);

/// What becomes of a stream of the child: it is written to `file`, or else handed to `consume` as it
/// arrives, or else collected in the result.
struct ProcessStream
{
    const File *file = nullptr;
    std::function<void(QByteArrayView)> consume;
};

struct ProcessOptions
{
    ProcessStream output;
    ProcessStream errorOutput;
    /// A stop kills the child and throws `Cancelled`.
    std::stop_token stop;
};

struct ProcessResult
{
    /// 128 plus the signal's number for a child that was killed.
    int exitStatus = 0;
    QByteArray output;
    QByteArray errorOutput;
};

/// Runs a program to its end, without a shell or a search path, and with nothing on its standard
/// input. Blocks; the consumers are called on the calling thread.
ProcessResult runProcess(const Path &executable, const Arguments &arguments,
                         const ProcessOptions &options = {});

} // namespace brumelo
