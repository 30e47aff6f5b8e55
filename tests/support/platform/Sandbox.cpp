/*
 * Moves a test's surroundings into a private temporary folder by pointing environment variables
 * there, and sets them back at the end. The helpers find their places through the home and
 * resources folders, so they belong between a `Sandbox`'s construction and its end.
 * `FileSizeLimit` likewise changes state of the whole process and restores it.
 */
#include "support/platform/Sandbox.h"

#include "platform/files/Files.h"
#include "platform/host/Locations.h"

#include <csignal>
#include <fstream>

#include <sys/resource.h>

namespace brumelo::test {

namespace fs = std::filesystem;

Sandbox::Sandbox() : m_root(TemporaryItem::privateFolder("test-"))
{
    const std::pair<QByteArray, Path> variables[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "run"},
        {"TMPDIR", "tmp"},
    };
    for (const auto &[name, place] : variables) {
        createDirectories(m_root.path() / place, Access::ownerOnly);
        m_formerEnvironment[name] = qgetenv(name);
        qputenv(name, (m_root.path() / place).c_str());
    }
    // Goes by the home folder, so HOME has to be set before.
    createDirectory(scratch());

    const Path resources = m_root.path() / "Resources";
    createDirectory(resources);
    // Links, not copies: `scriptTool` can replace one while the real tool stays as it is.
    for (const char *tool : {"ffmpeg", "fpcalc"})
        fs::create_symlink(resourcesBesideExecutable() / tool, resources / tool);
    setResourcesFolder(resources);
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_former = qint64(limit.rlim_cur);
    // Else the process would end at the first write beyond the limit.
    m_formerHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes. The hard one stays, so the destructor may raise the soft one
    // again without privileges.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_former);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Comes after the limit is restored, else a write in between could still end the process.
    std::signal(SIGXFSZ, m_formerHandler);
}

Sandbox::~Sandbox()
{
    for (const auto &[name, value] : m_formerEnvironment)
        qputenv(name, value);
}

Path scratch(const Path &relativePath)
{
    // The home folder is "home" below the sandbox's root, so "a" becomes "work/a" below that root.
    return standardized(homeFolder().parent_path() / "work" / relativePath);
}

Path makeFile(const Path &path, const QByteArray &content)
{
    fs::create_directories(path.parent_path());
    std::ofstream stream;
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    stream.open(path, std::ios::binary);
    stream.write(content.data(), content.size());
    return path;
}

void scriptTool(const QString &name, const QByteArray &script)
{
    const Path tool = resourcesFolder() / name;
    // Opening the link for writing would follow it and overwrite the real tool.
    fs::remove(tool);
    fs::permissions(makeFile(tool, "#!/bin/sh\n" + script + '\n'), fs::perms::owner_all);
}

QStringList treeOf(const Path &folder)
{
    QStringList paths;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // Doesn't follow links: one to a folder is listed without "/", and the iterator doesn't
        // descend into it either.
        const bool isFolder = fs::is_directory(entry.symlink_status());
        paths << toText(entry.path().lexically_relative(folder)) + (isFolder ? "/" : "");
    }
    paths.sort();
    return paths;
}

TreeContents contentsOf(const Path &folder)
{
    TreeContents contents;
    for (const QString &path : treeOf(folder))
        contents[path] = path.endsWith('/') ? QByteArray() : readFile(folder / path);
    return contents;
}

Path trashedFiles()
{
    return userDataFolder() / "Trash/files";
}

} // namespace brumelo::test
