#include "library/cleaning/MayHoldMusic.h"

#include "library/files/Attempt.h"
#include "library/files/Conversion.h"

#include <QRegularExpression>

namespace brumelo {

namespace {

bool holdsLostFiles(const QString &folderName)
{
    static const QRegularExpression lostFiles(R"(^(FOUND\.\d{3}|LOST\.DIR)$)",
                                              QRegularExpression::CaseInsensitiveOption);
    return lostFiles.match(folderName).hasMatch();
}

bool mayHoldMusic(const QString &name)
{
    // A Mac's companion file ("._001.mp3") holds only the other file's attributes.
    if (name.startsWith("._"))
        return false;
    const QString extension = lowerExtension(toPath(name));
    return supportedImportExtensions().contains(extension) || extension == u"rec" || extension == u"chk";
}

struct Walk
{
    /// Removing stops at another file system, and so does this.
    quint64 device;
    QStringList found;

    void visit(const DirectoryEntry &entry, const QString &shownPath, bool isLost)
    {
        if (entry.kind == FileKind::regular && (isLost || mayHoldMusic(entry.name)))
            found << shownPath;
        if (entry.kind != FileKind::directory)
            return;
        // What cannot be listed, removing cannot empty either.
        std::vector<DirectoryEntry> children;
        std::optional<FileInfo> info;
        if (attempt([&] {
                info = fileInfo(entry.path);
                children = listDirectory(entry.path);
            })
            || !info || info->device != device)
            return;
        for (const DirectoryEntry &child : children)
            visit(child, shownPath + '/' + child.name, isLost || holdsLostFiles(entry.name));
    }
};

} // namespace

QStringList filesThatMayHoldMusic(const DirectoryEntry &entry, const QString &shownPath)
{
    // The folder that was opened may be a link to the card.
    std::optional<FileInfo> parent;
    if (attempt([&] { parent = targetInfo(entry.path.parent_path()); }) || !parent)
        return {};
    Walk walk{parent->device, {}};
    walk.visit(entry, shownPath, false);
    return walk.found;
}

} // namespace brumelo
