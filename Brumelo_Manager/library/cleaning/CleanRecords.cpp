#include "library/cleaning/CleanRecords.h"

#include <QRegularExpression>

#include <algorithm>

namespace brumelo {

QStringList entriesThatMayHoldMusic(const CleanPreview &preview)
{
    static const QRegularExpression recovered(R"(^FSCK\d{4}\.REC$)",
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (std::size_t index = 0; index < preview.removeURLs.size(); ++index) {
        const Path &url = preview.removeURLs[index];
        const QString name = fileName(url);
        if (name.startsWith('.') || (!recovered.match(name).hasMatch() && lowerExtension(url) != u"mp3"))
            continue;
        const bool isAtRoot = qsizetype(index) < preview.rootItems.size();
        names << (isAtRoot ? name : fileName(url.parent_path()) + "/" + name);
    }
    return names;
}

bool CleanCardResult::isComplete() const
{
    return operationErrors.isEmpty() && deletedCount() == std::ssize(items);
}

int CleanCardResult::deletedCount() const
{
    return int(std::ranges::count_if(items, &CleanItemStatus::isDeleted, &CleanItemResult::status));
}

} // namespace brumelo
