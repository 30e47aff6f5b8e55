#pragma once

#include "base/Error.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace brumelo {

/// A failure as a catalog reports it. The message is its reason.
class ShazamCatalogError : public Error
{
public:
    ShazamCatalogError(QString domain, int code, QString reason)
        : Error(std::move(reason)), m_domain(std::move(domain)), m_code(code)
    {
    }

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }

private:
    QString m_domain;
    int m_code;
};

struct AudioExcerpt
{
    static constexpr int sampleRate = 16'000;

    /// Mono, 16 bits, little-endian.
    QByteArray samples;

    double duration() const { return static_cast<double>(samples.size()) / 2 / sampleRate; }
};

struct ShazamSignature
{
    QByteArray data;
    double duration = 0;
};

/// A recording as the catalog delivers it.
struct ShazamMediaItem
{
    QString title;
    QString artist;
    std::optional<QString> shazamID;
    std::optional<QString> appleMusicID;
    QStringList genres;
    std::optional<QUrl> webURL;
    std::optional<QUrl> appleMusicURL;
    std::optional<double> confidence;
};

/// What recognises music. Times are seconds. Calls block, come from any thread and throw a
/// `ShazamCatalogError`.
class ShazamCatalog
{
public:
    virtual ~ShazamCatalog() = default;

    /// Empty where the catalog can be reached; otherwise why it cannot, as the user reads it.
    virtual QString unavailability() const { return {}; }

    virtual double minimumQuerySignatureDuration() const = 0;
    virtual double maximumQuerySignatureDuration() const = 0;
    virtual ShazamSignature generateSignature(const AudioExcerpt &audio) = 0;

    /// Empty when the catalog knows no such recording.
    virtual std::vector<ShazamMediaItem> match(const ShazamSignature &signature) = 0;
};

/// Linux has no Shazam catalog. This one says so at once, fails every excerpt, and never answers
/// "no match".
std::shared_ptr<ShazamCatalog> hostShazamCatalog();

} // namespace brumelo
