/*
 * Reads and writes a file through one descriptor and throws failures as `FileError` with the path
 * kept for messages. Reading takes explicit offsets and leaves the file position alone, while
 * writing continues at that position. `readChunks` builds on `readInto`, and `append` joins
 * `readChunks` of one file to `write` of another. For a written file, `flush` has to come before
 * `close`, which gives the descriptor up.
 */
#include "platform/files/File.h"

#include "base/Async.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace brumelo {

File File::openForReading(const Path &path)
{
    // Without O_NONBLOCK, a named pipe in a track's place would block for ever.
    Descriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!descriptor.isOpen())
        throw FileError(FileError::read, path, errno);
    return File(std::move(descriptor), path);
}

File File::create(const Path &path, Access access, const Path &finalPath)
{
    const Path &shownPath = finalPath.empty() ? path : finalPath;
    // The umask still takes bits away from 0666; 0600 keeps group and others out from the start.
    const mode_t mode = access == Access::ownerOnly ? 0600 : 0666;
    Descriptor descriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!descriptor.isOpen())
        throw FileError(FileError::create, shownPath, errno);
    return File(std::move(descriptor), shownPath);
}

FileInfo File::info() const
{
    struct stat status;
    if (::fstat(descriptor(), &status) != 0)
        throw FileError(FileError::read, m_path, errno);
    return FileInfo::from(status);
}

// One pread may give less than asked, so the loop goes on until the buffer is full or a read gives
// 0. Ten bytes wanted at offset 95 of a 100-byte file: 5, then 0, and the result is 5.
qint64 File::readInto(std::span<char> buffer, qint64 offset) const
{
    qint64 filled = 0;
    while (filled < std::ssize(buffer)) {
        const auto rest = buffer.subspan(filled);
        const auto count =
            TEMP_FAILURE_RETRY(::pread(descriptor(), rest.data(), rest.size(), offset + filled));
        if (count < 0)
            throw FileError(FileError::read, m_path, errno);
        if (count == 0)
            break;
        filled += count;
    }
    return filled;
}

QByteArray File::read(qint64 offset, qint64 length) const
{
    QByteArray bytes(length, Qt::Uninitialized);
    // Cuts off the tail that was never filled, since the array starts uninitialized.
    bytes.truncate(readInto({bytes.data(), static_cast<std::size_t>(bytes.size())}, offset));
    return bytes;
}

void File::readChunks(qint64 offset, qint64 length, const std::function<void(QByteArrayView)> &consume,
                      const std::stop_token &stop) const
{
    // Reused for each chunk, so `consume` must not keep the view it gets. A range of 2.5 MiB
    // arrives as 1, 1 and 0.5 MiB.
    QByteArray buffer(std::min(length, chunkSize), Qt::Uninitialized);
    for (const qint64 end = offset + length; offset < end;) {
        throwIfStopped(stop);
        const qint64 wanted = std::min(end - offset, chunkSize);
        // A short read is no system error and sets no `errno`, so ENODATA stands for the early
        // end.
        if (readInto({buffer.data(), static_cast<std::size_t>(wanted)}, offset) < wanted)
            throw FileError(FileError::read, m_path, ENODATA);
        consume(QByteArrayView(buffer).first(wanted));
        offset += wanted;
    }
}

void File::write(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const auto count = TEMP_FAILURE_RETRY(::write(descriptor(), bytes.data(), bytes.size()));
        // A count of 0 would repeat for ever and leaves `errno` unset, hence EIO.
        if (count <= 0)
            throw FileError(FileError::write, m_path, count < 0 ? errno : EIO);
        bytes = bytes.sliced(count);
    }
}

void File::append(const File &source, qint64 offset, qint64 length, const std::stop_token &stop)
{
    // The kernel copies without our buffer where it can. Whatever it leaves, for whatever reason, the
    // plain loop copies, which also tells which of the two files an error belongs to.
    off64_t position = offset;
    const qint64 end = offset + length;
    while (position < end) {
        throwIfStopped(stop);
        const auto wanted = std::min<qint64>(end - position, chunkSize);
        // The call moves `position` on by what it copied, and the null offset makes it write at
        // the destination's own position. The plain loop can therefore take over at the exact
        // byte. It does nothing when `position` has reached `end`.
        if (::copy_file_range(source.descriptor(), &position, descriptor(), nullptr, wanted, 0) <= 0)
            break;
    }
    source.readChunks(position, end - position, [this](QByteArrayView chunk) { write(chunk); }, stop);
}

void File::setModified(FileTime time)
{
    // Rounds down, so that the nanoseconds are not negative before 1970 either: -0.5 s becomes -1
    // s and 500,000,000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const timespec times[] = {{0, UTIME_OMIT},
                              {seconds.time_since_epoch().count(), (time - seconds).count()}};
    // A card mounted for another user takes our data but not our times. That only costs a later
    // comparison by content.
    if (::futimens(descriptor(), times) != 0 && errno != EPERM && errno != ENOTSUP)
        throw FileError(FileError::write, m_path, errno);
}

void File::flush()
{
    if (::fsync(descriptor()) != 0)
        throw FileError(FileError::write, m_path, errno);
}

void File::close()
{
    // `release` comes first, so the destructor does not close the number again, even after a
    // failure here. On Linux the descriptor is gone after EINTR too, so that is not reported.
    if (::close(m_descriptor.release()) != 0 && errno != EINTR)
        throw FileError(FileError::write, m_path, errno);
}

} // namespace brumelo
