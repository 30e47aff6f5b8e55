#pragma once

#include "base/Task.h"
#include "identify/covers/CoverArtImage.h"

#include <QImage>
#include <QWidget>

namespace brumelo {

/// The picture of one grid cell. It is fetched when the cell first comes into view.
class CoverArtPreview : public QWidget
{
    Q_OBJECT

public:
    explicit CoverArtPreview(CoverArtImage cover);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Task<> load();

    const CoverArtImage m_cover;
    QWidget *m_spinner;
    QImage m_image;
    bool m_isRequested = false;
    bool m_finishedLoading = false;
};

} // namespace brumelo
