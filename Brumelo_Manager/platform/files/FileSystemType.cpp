/*
 * Compares the type number that `statfs` reports with the one FAT mounts carry; exFAT has another
 * and gives false.
 */
#include "platform/files/FileSystemType.h"

#include "platform/files/FileError.h"

#include <linux/magic.h>
#include <sys/statfs.h>

namespace brumelo {

bool isFatFileSystem(const Path &path)
{
    struct statfs fileSystem;
    if (::statfs(path.c_str(), &fileSystem) != 0)
        throw FileError(FileError::read, path, errno);
    return fileSystem.f_type == MSDOS_SUPER_MAGIC;
}

} // namespace brumelo
