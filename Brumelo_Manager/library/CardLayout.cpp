/*
 * Converts between numbers and the names that folders and tracks have on a card, and lists a
 * folder's MP3 files by these names. Both listings read the directory anew and keep nothing
 * between calls. They differ in what they accept: one takes only numbered track names, the other
 * every visible MP3 file.
 */
#include "library/CardLayout.h"

#include "base/Text.h"

#include <algorithm>

namespace brumelo {

namespace {

bool beginsWithDigits(const QString &name, qsizetype count)
{
    // `first` needs at least `count` characters, so callers compare the size before they call
    // this.
    return std::ranges::all_of(QStringView(name).first(count),
                               [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isFile(const DirectoryEntry &entry)
{
    return entry.kind == FileKind::regular
           || (entry.kind == FileKind::symbolicLink && !isDirectory(entry.path));
}

} // namespace

bool isFolderNumber(qint64 number)
{
    return number >= 1 && number <= maximumFolderNumber;
}

QString numberedFolderName(int number)
{
    return zeroPadded(number, 2);
}

std::optional<int> folderNumberOf(const QString &name)
{
    // "00" passes the digit test and fails only as the number 0.
    if (name.size() != 2 || !beginsWithDigits(name, 2) || !isFolderNumber(name.toInt()))
        return std::nullopt;
    return name.toInt();
}

QString trackFileName(std::size_t position)
{
    return zeroPadded(qint64(position) + 1, 3) + ".mp3";
}

bool isTrackFileName(const QString &name)
{
    return name.size() == 7 && beginsWithDigits(name, 3) && name.endsWith(u".mp3", Qt::CaseInsensitive);
}

Paths listTrackFiles(const Path &folder, std::vector<DirectoryEntry> *hidden,
                     std::vector<DirectoryEntry> *others)
{
    // For three digits, the listing's order of bytes is the order of the numbers.
    Paths tracks;
    for (DirectoryEntry &entry : listDirectory(folder)) {
        if (isTrackFileName(entry.name) && isFile(entry)) {
            // The path is moved out only once the entry is accepted; a refused entry reaches the
            // lists below whole.
            tracks.push_back(std::move(entry.path));
            continue;
        }
        // Copied, not moved, because the same entry may go to `others` next.
        if (hidden && entry.isHidden())
            hidden->push_back(entry);
        if (others)
            others->push_back(std::move(entry));
    }
    return tracks;
}

Paths listMP3Files(const Path &folder, std::vector<DirectoryEntry> *hidden)
{
    auto entries = listDirectory(folder);
    // Has to come before the erasing, which drops the hidden entries.
    if (hidden)
        std::ranges::copy_if(entries, std::back_inserter(*hidden), &DirectoryEntry::isHidden);
    std::erase_if(entries, [](const DirectoryEntry &entry) {
        return entry.isHidden() || !entry.name.endsWith(u".mp3", Qt::CaseInsensitive) || !isFile(entry);
    });
    std::ranges::sort(entries, naturalLess, &DirectoryEntry::name);

    Paths files;
    for (DirectoryEntry &entry : entries)
        files.push_back(std::move(entry.path));
    return files;
}

} // namespace brumelo
