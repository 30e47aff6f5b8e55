#pragma once

#include "platform/files/Descriptor.h"
#include "platform/files/FileInfo.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <span>
#include <stop_token>

namespace brumelo {

enum class Access { shared, ownerOnly };

/// An open regular file. Every failure is thrown as a `FileError`.
class File
{
public:
    /// The most that is read, written or hashed between two looks at a stop token.
    static constexpr qint64 chunkSize = 1 << 20;

    static File openForReading(const Path &path);

    /// A new file for writing. Fails when the name is taken. Errors name `finalPath` when it is given,
    /// since a working name means nothing to the user.
    static File create(const Path &path, Access access = Access::shared, const Path &finalPath = {});

    int descriptor() const { return m_descriptor.get(); }
    FileInfo info() const;
    qint64 size() const { return info().size; }

    /// Both give fewer bytes only at the end of the file. `read` allocates `length` bytes.
    qint64 readInto(std::span<char> buffer, qint64 offset) const;
    QByteArray read(qint64 offset, qint64 length) const;

    /// Hands a range to `consume` chunk by chunk. Fails when the file ends inside the range.
    void readChunks(qint64 offset, qint64 length, const std::function<void(QByteArrayView)> &consume,
                    const std::stop_token &stop = {}) const;

    void write(QByteArrayView bytes);

    /// Appends a range of `source`. Fails when that file ends inside the range.
    void append(const File &source, qint64 offset, qint64 length, const std::stop_token &stop = {});

    void setModified(FileTime time);

    /// Returns when the data is on the medium.
    void flush();

    /// Closes a written file; some file systems report a write error only here.
    void close();

private:
    File(Descriptor descriptor, Path path) : m_descriptor(std::move(descriptor)), m_path(std::move(path)) {}

    Descriptor m_descriptor;
    /// For error texts only.
    Path m_path;
};

} // namespace brumelo
