#include "identify/web/Requests.h"

#include <QUrl>

namespace brumelo {

QByteArray queryValue(const QString &text)
{
    return QUrl::toPercentEncoding(text, "!$'()*+,;=:@/?");
}

std::optional<QByteArray> pathSegment(const QString &text)
{
    if (text.isEmpty() || text == "." || text == "..")
        return std::nullopt;
    return QUrl::toPercentEncoding(text);
}

} // namespace brumelo
