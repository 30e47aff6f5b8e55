/*
 * Tells by name alone whether an entry is litter of an operating system, either exactly or in the
 * looser way a card compares names. Both tests share one list of fixed names and add two patterns.
 */
#include "library/transfer/SystemMetadata.h"

#include "base/Text.h"

#include <QSet>

#include <algorithm>

namespace brumelo {

namespace {

bool isUserTrash(QStringView name, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
{
    constexpr QStringView prefix = u".Trash-";
    // At least one digit must follow, as `all_of` alone would accept an empty rest: ".Trash-1000"
    // counts, ".Trash-" and ".Trash-1a" do not.
    return name.size() > prefix.size() && name.startsWith(prefix, sensitivity)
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

bool isSystemMetadataOnCard(const QString &name)
{
    // Folded once, at the first call, with the same function as the name looked up.
    static const QSet<QString> foldedNames = [] {
        QSet<QString> names;
        for (const QString &systemName : systemMetadataNames())
            names.insert(foldedName(systemName));
        return names;
    }();
    const QString folded = foldedName(name);
    // Folding may change the case of the letters in ".Trash-", so this prefix is compared without
    // regard to case.
    return folded.startsWith(u"._") || isUserTrash(folded, Qt::CaseInsensitive)
           || foldedNames.contains(folded);
}

} // namespace brumelo
