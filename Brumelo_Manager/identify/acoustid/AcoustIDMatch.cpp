/*
 * Turns artist lists into one line of text: the names "A", "" and "B" give "A, B", and no names
 * give an empty string.
 */
#include "identify/acoustid/AcoustIDMatch.h"

#include <QStringList>

namespace brumelo {

QString AcoustIDRelease::artistText() const
{
    return joinedNames(artists);
}

QString joinedNames(const std::vector<AcoustIDArtist> &artists)
{
    QStringList names;
    for (const AcoustIDArtist &artist : artists) {
        if (!artist.name.isEmpty())
            names << artist.name;
    }
    return names.join(", ");
}

} // namespace brumelo
