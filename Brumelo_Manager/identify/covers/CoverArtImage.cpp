/*
 * Reads one cover from the archive's JSON and decides its label and rank. Only the image address
 * is required. Both label and sortsBefore rest on isFront, so a cover labelled as the front also
 * sorts as one.
 */
#include "identify/covers/CoverArtImage.h"

namespace brumelo {

namespace {

QUrl secureAddress(const Json &json)
{
    QUrl address(json.text());
    if (!address.isValid())
        throw JsonError("Die Daten konnten nicht gelesen werden, da sie eine ungültige Adresse enthalten.");
    if (address.scheme() == "http")
        address.setScheme("https");
    return address;
}

} // namespace

CoverArtImage CoverArtImage::fromJson(const Json &json)
{
    CoverArtImage cover{
        .image = secureAddress(json["image"]),
        .front = json["front"].optional(&Json::boolean).value_or(false),
        .approved = json["approved"].optional(&Json::boolean).value_or(false),
    };
    // An invalid thumbnail address throws and so fails the whole cover, not just that size.
    for (const QString &size : json["thumbnails"].optional(&Json::keys).value_or(QStringList()))
        cover.thumbnails[size] = secureAddress(json["thumbnails"][size]);
    if (!json["types"].isAbsent()) {
        const auto names = json["types"].list(&Json::text);
        cover.types.emplace(names.begin(), names.end());
    }
    return cover;
}

bool CoverArtImage::isFront() const
{
    return front || (types && types->contains("front", Qt::CaseInsensitive));
}

QString CoverArtImage::label() const
{
    if (isFront())
        return "Vorderseite";
    return types ? types->join(", ") : "Cover";
}

bool CoverArtImage::sortsBefore(const CoverArtImage &other) const
{
    // Pairs compare their first parts first, so an unapproved front cover, (true, false), comes
    // before an approved back cover, (false, true).
    return std::pair(isFront(), approved) > std::pair(other.isFront(), other.approved);
}

} // namespace brumelo
