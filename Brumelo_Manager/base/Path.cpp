#include "base/Path.h"

#include "base/Text.h"

#include <algorithm>

namespace brumelo {

Path toPath(const QString &text)
{
    return text.toStdString();
}

QString toText(const Path &path)
{
    return QString::fromStdString(path.native());
}

QString fileName(const Path &path)
{
    return composed(toText(path.has_filename() ? path.filename() : path.parent_path().filename()));
}

QString fileStem(const Path &path)
{
    return composed(toText(path.stem()));
}

QString lowerExtension(const Path &path)
{
    return composed(toText(path.extension())).mid(1).toLower();
}

Path standardized(const Path &path)
{
    // A scan asks this for every track, and normalizing builds a path anew, component by component.
    const auto isPlain = [](const Path &part) {
        const std::string_view name = part.native();
        return !name.empty() && name != "." && name != "..";
    };
    if (path.native().find("//") == std::string::npos && std::all_of(path.begin(), path.end(), isPlain))
        return path;

    const Path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

bool isWithin(const Path &path, const Path &folder)
{
    const Path inner = standardized(path);
    const Path outer = standardized(folder);
    return !outer.empty() && std::ranges::mismatch(outer, inner).in1 == outer.end();
}

QString fittedFileName(QString stem, const QString &suffix)
{
    constexpr qsizetype longestName = 255;
    stem.remove(QChar(0));
    stem = firstCharacters(stem, longestName);
    while (!stem.isEmpty() && (stem + suffix).toUtf8().size() > longestName)
        stem = firstCharacters(stem, characterCount(stem) - 1);
    return stem + suffix;
}

} // namespace brumelo
