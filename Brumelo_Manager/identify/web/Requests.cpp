#include "identify/web/Requests.h"

#include "platform/host/HostWording.h"

#include <QUrl>

namespace brumelo {

QByteArray userAgent()
{
    static const QByteArray agent = hostText("BrumeloManager/1.0 (macOS music library manager)").toUtf8();
    return agent;
}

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
