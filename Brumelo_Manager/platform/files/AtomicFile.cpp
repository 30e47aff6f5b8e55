#include "platform/files/AtomicFile.h"

#include "platform/files/Files.h"

#include <sys/stat.h>

namespace brumelo {

AtomicFile::AtomicFile(Path target, Access access, const QString &siblingPrefix)
    : m_target(std::move(target)),
      m_sibling(workingPath(m_target.parent_path(), siblingPrefix, ".tmp")),
      m_content(File::create(m_sibling.path(), access, m_target))
{
    // FAT has no permissions to set, so a failure is no error.
    if (struct stat status; access == Access::shared && ::stat(m_target.c_str(), &status) == 0)
        ::fchmod(m_content.descriptor(), status.st_mode & 0777);
}

void AtomicFile::commit()
{
    m_content.flush();
    replaceItem(m_sibling.path(), m_target);
    m_sibling.keep();
    // FAT frees the replaced file's clusters at once but writes the entry that names the new ones only
    // with the file itself, not with its folder: until then, a power cut leaves the name on free clusters.
    m_content.flush();
    m_content.close();
    flushDirectory(m_target.parent_path());
}

} // namespace brumelo
