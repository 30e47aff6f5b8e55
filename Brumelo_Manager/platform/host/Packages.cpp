#include "platform/host/Packages.h"

#include "platform/files/FileInfo.h"
#include "platform/files/Files.h"

namespace brumelo {

namespace {

/// One line per file and folder of an installed package. It goes with the package's removal.
Path fileListOf(const QString &package)
{
    return Path("/var/lib/dpkg/info") / (package + ".list");
}

} // namespace

bool isPackageInstalled(const QString &package)
{
    return isRegularFile(fileListOf(package));
}

bool packageOwns(const QString &package, const Path &path)
{
    try {
        const QByteArray wanted = QByteArray::fromStdString(standardized(path).native());
        return readFile(fileListOf(package)).split('\n').contains(wanted);
    } catch (const FileError &) {
        return false;
    }
}

} // namespace brumelo
