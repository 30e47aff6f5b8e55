/*
 * Draws one cover in a fixed square and fetches it only when the widget is first painted. That
 * paint starts load, which stores the decoded image, hides the spinner and asks for another paint.
 * Until then only the background is drawn, and after a failure a placeholder symbol joins it.
 */
#include "identify/covers/CoverArtPreview.h"

#include "audiofiles/Images.h"
#include "base/Async.h"
#include "identify/covers/CoverArtArchiveService.h"
#include "widgets/Layout.h"
#include "widgets/controls/Progress.h"
#include "widgets/look/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace brumelo {

namespace {

constexpr int edge = 145;
constexpr int radius = 8;

/// A null image when there is no preview, for whatever reason.
Task<QImage> fetchPreview(CoverArtImage cover, int pixels)
{
    try {
        const QByteArray bytes = co_await CoverArtArchiveService::previewImage(cover);
        co_return co_await inBackground([=] { return decodeImage(bytes, pixels); });
    } catch (const std::exception &) {
        co_return QImage();
    }
}

} // namespace

CoverArtPreview::CoverArtPreview(CoverArtImage cover) : m_cover(std::move(cover)), m_spinner(new Spinner(24))
{
    setFixedSize(edge, edge);
    setLayout(row({aligned(m_spinner, Qt::AlignCenter)}));
}

void CoverArtPreview::paintEvent(QPaintEvent *)
{
    // The flag is set before loading starts, so later paints do not fetch again, even after a
    // failure.
    if (!std::exchange(m_isRequested, true))
        load().detach();

    QPainter painter(this);
    paintRounded(painter, rect(), radius, color(Tone::primary, 0.06));
    if (!m_image.isNull()) {
        QPainterPath outline;
        outline.addRoundedRect(rect(), radius, radius);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipPath(outline);
        // Fits the whole image into the square: 300 by 200 becomes 145 by 96, centred with bands
        // above and below.
        QRect target({}, m_image.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.drawImage(target, m_image);
    } else if (m_finishedLoading) {
        paintSymbol(painter, rect() - all(48), "photo", color(Tone::secondary));
    }
}

Task<> CoverArtPreview::load()
{
    // Decodes for physical pixels, so a screen with a ratio of 2 asks for 290 and the preview
    // stays sharp.
    m_image = co_await fetchPreview(m_cover, qRound(edge * devicePixelRatio()));
    m_finishedLoading = true;
    m_spinner->hide();
    if (m_image.isNull())
        setToolTip("Vorschau nicht verfügbar; das Cover kann trotzdem ausgewählt werden.");
    update();
}

} // namespace brumelo
