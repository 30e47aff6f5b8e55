#pragma once

#include "identify/covers/CoverArtImage.h"

#include <QWidget>

class QGridLayout;

namespace brumelo {

/// The images of a release under their heading, in as many columns as fit. Hidden while there are none.
class CoverGrid : public QWidget
{
    Q_OBJECT

public:
    CoverGrid();

    void setImages(const std::vector<CoverArtImage> &images);

signals:
    void chosen(const brumelo::CoverArtImage &image);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QGridLayout *m_grid;
    std::vector<QWidget *> m_cells;
};

} // namespace brumelo
