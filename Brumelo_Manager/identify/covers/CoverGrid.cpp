/*
 * Shows covers as buttons in a grid that reflows with the width. setImages builds the buttons and
 * keeps them in order in m_cells, from which arrange places them, both then and after each resize.
 */
#include "identify/covers/CoverGrid.h"

#include "identify/covers/CoverArtPreview.h"
#include "widgets/Layout.h"
#include "widgets/controls/ContentButton.h"
#include "widgets/controls/Label.h"

#include <QGridLayout>

namespace brumelo {

namespace {

/// A preview and the padding in which hover and focus show.
constexpr int cellWidth = 155;
constexpr int spacing = 4;
constexpr int scrollBarRoom = 16;

} // namespace

CoverGrid::CoverGrid() : m_grid(new QGridLayout)
{
    m_grid->setSpacing(spacing);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_grid->setContentsMargins({});
    setLayout(column({headline("Cover wählen:"), expanding(scrolling(m_grid))}));
    hide();
}

void CoverGrid::setImages(const std::vector<CoverArtImage> &images)
{
    clear(m_grid);
    // Emptied together with the grid, or arrange would put the old cells back.
    m_cells.clear();
    for (const CoverArtImage &image : images) {
        auto *face = column(
            {new CoverArtPreview(image), label(image.label(), TextStyle::caption)->elided()->centered()},
            {.spacing = 5, .margins = all(5)});
        m_cells.push_back(new ContentButton(image.label(), face, ContentButton::plain,
                                            [this, image] { emit chosen(image); }));
        m_cells.back()->setFixedWidth(cellWidth);
    }
    arrange();
    setVisible(!images.empty());
}

void CoverGrid::resizeEvent(QResizeEvent *)
{
    arrange();
}

void CoverGrid::arrange()
{
    // The last column needs no spacing after it, so one is added to the width: 500 gives (500 - 16
    // + 4) / 159, which is 3 columns. At least one is kept, as the count is a divisor below.
    const int columns = std::max(1, (width() - scrollBarRoom + spacing) / (cellWidth + spacing));
    for (int index = 0; index < std::ssize(m_cells); ++index) {
        m_grid->removeWidget(m_cells[index]);
        m_grid->addWidget(m_cells[index], index / columns, index % columns);
    }
}

} // namespace brumelo
