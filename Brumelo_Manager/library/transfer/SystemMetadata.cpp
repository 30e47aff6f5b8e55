#include "library/transfer/SystemMetadata.h"

#include <algorithm>

namespace brumelo {

namespace {

bool isUserTrash(QStringView name)
{
    constexpr QStringView prefix = u".Trash-";
    return name.size() > prefix.size() && name.startsWith(prefix)
           && std::ranges::all_of(name.sliced(prefix.size()), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

const QStringList &systemMetadataNames()
{
    static const QStringList names{".Spotlight-V100",
                                   ".Trashes",
                                   ".fseventsd",
                                   ".TemporaryItems",
                                   ".DocumentRevisions-V100",
                                   ".DS_Store",
                                   ".VolumeIcon.icns",
                                   "System Volume Information",
                                   "Thumbs.db",
                                   "desktop.ini",
                                   "lost+found"};
    return names;
}

bool isSystemMetadata(const QString &name)
{
    return name.startsWith(u"._") || isUserTrash(name) || systemMetadataNames().contains(name);
}

} // namespace brumelo
