#pragma once

#include "platform/files/TemporaryItem.h"

#include <QByteArray>
#include <QStringList>

#include <map>

namespace brumelo::test {

/// A temporary folder that holds the home folder, the user defaults, the Trash, the temporary folder
/// and a resources folder with the real ffmpeg and fpcalc. Every test runs in one of its own.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

private:
    TemporaryItem m_root;
    std::map<QByteArray, QByteArray> m_formerEnvironment;
};

/// While it lives, no file grows beyond `bytes`: a write fails halfway as on a full drive, also for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

private:
    qint64 m_former;
    void (*m_formerHandler)(int);
};

/// A path for the running test's own files. Nothing is created there.
Path scratch(const Path &relativePath = {});

/// Writes a file, with the folders above it, and gives its path.
Path makeFile(const Path &path, const QByteArray &content = "x");

/// Puts a shell script into the resources folder in place of the tool `name`.
void scriptTool(const QString &name, const QByteArray &script);

/// Everything below `folder` as sorted relative paths; folders end in "/".
QStringList treeOf(const Path &folder);

/// `treeOf` with each file's bytes; folders have none.
using TreeContents = std::map<QString, QByteArray>;
TreeContents contentsOf(const Path &folder);

/// The folder that holds what was moved to the Trash.
Path trashedFiles();

} // namespace brumelo::test
