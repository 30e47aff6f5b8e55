#pragma once

#include "base/SerialQueue.h"
#include "platform/files/FileInfo.h"

#include <QCache>
#include <QImage>

namespace brumelo {

/// Square thumbnails of image files and of the pictures in audio files. Views ask for them while they
/// paint, so only what is on screen is ever decoded.
class CoverImageCache : public QObject
{
    Q_OBJECT

public:
    static CoverImageCache &shared();

    /// Answers at once with what is known, a null image at first, and looks at the file in the
    /// background once per revision.
    QImage image(const Path &url);

    /// Begins a new revision: files may have been replaced or renamed. Only those are decoded again.
    void revalidate();

signals:
    /// Time to paint again.
    void changed();

private:
    struct CachedCoverImage
    {
        QImage image;
        std::optional<FileInfo> file;
        int revision = -1;
    };

    using QObject::QObject;

    static CachedCoverImage loadImage(const Path &url, CachedCoverImage known);
    Task<> refresh(Path url, CachedCoverImage known);

    QCache<std::string, CachedCoverImage> m_images{256};
    int m_revision = 0;
    /// One picture at a time keeps the memory flat and leaves the card to the player.
    SerialQueue m_loads;
};

} // namespace brumelo
