#pragma once

#include "base/Json.h"

#include <QMap>
#include <QUrl>

namespace brumelo {

/// One image of a release in the Cover Art Archive.
struct CoverArtImage
{
    QUrl image;
    /// By the archive's size names, such as "500".
    QMap<QString, QUrl> thumbnails;
    std::optional<QStringList> types;
    bool front = false;
    bool approved = false;

    /// The archive lists many addresses as http; they come back as https.
    static CoverArtImage fromJson(const Json &json);

    QUrl previewURL() const { return thumbnails.value("500", thumbnails.value("1200", image)); }
    QUrl fullSizeURL() const { return thumbnails.value("1200", thumbnails.value("500", image)); }
    bool isFront() const;
    QString label() const;

    /// Front covers first, and approved images before the others.
    bool sortsBefore(const CoverArtImage &other) const;
};

} // namespace brumelo
