/*
 * Presents an inspected video and lets the user choose between one file and a file for each
 * chapter. The same widgets serve one video after another: setVideo() replaces the texts and
 * choices and rebuilds the chapter box. The choices carry a bool as their value, which
 * splitByChapters() reads back. Choices and preview both rest on the usable chapters, so the
 * number offered matches the list.
 */
#include "import/youtube/VideoSummary.h"

#include "base/Text.h"
#include "widgets/Layout.h"
#include "widgets/controls/Label.h"
#include "widgets/controls/Pickers.h"

#include <QStandardItemModel>

#include <cmath>

namespace brumelo {

namespace {

constexpr std::size_t previewedChapters = 6;

Label *figure(const QString &text)
{
    return label(text, TextStyle::caption, Tone::secondary)->monospaced();
}

// `number` counts from 1 and stands in for a missing title: the second chapter without one reads
// "02", "Kapitel 2" and its length.
QLayout *chapterRow(std::size_t number, const YouTubeChapter &chapter, const YouTubeVideoInfo &video)
{
    const QString title = chapter.title.value_or(QString());
    return row({
        figure(zeroPadded(number, 2)),
        expanding(
            label(title.isEmpty() ? formatted("Kapitel %1", number) : title, TextStyle::caption)->elided()),
        figure(durationText(video.lengthOf(chapter))),
    });
}

QWidget *chapterPreview(const std::vector<YouTubeChapter> &chapters, const YouTubeVideoInfo &video)
{
    LayoutItems lines{label("Kapitelvorschau", TextStyle::subheadline)->weight(QFont::DemiBold)};
    for (std::size_t index = 0; index < std::min(chapters.size(), previewedChapters); ++index)
        lines.push_back(chapterRow(index + 1, chapters[index], video));
    // Six chapters appear without a note, seven add "und 1 weiteres Kapitel…", and nine add "und 3
    // weitere Kapitel…".
    if (chapters.size() > previewedChapters)
        lines.push_back(caption(formatted(
            chapters.size() - previewedChapters == 1 ? "und %1 weiteres Kapitel…" : "und %1 weitere Kapitel…",
            chapters.size() - previewedChapters)));
    return panel(column(lines, {.spacing = 4, .margins = all(12)}), 8)->tinted(Tone::secondary);
}

} // namespace

QString durationText(std::optional<double> seconds)
{
    // Zero passes and is formatted; a missing, negative, infinite or NaN value gives an empty
    // text.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
        return {};
    return formatDuration(*seconds);
}

VideoSummary::VideoSummary()
    : m_title(label({}, TextStyle::headline)->wrapping(2)),
      m_detail(caption()->elided()),
      m_choice(new Picker("Importart")),
      m_chapters(column({}))
{
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The widgets were made without a parent; installing the layout hands them to this widget,
    // which then deletes them.
    setLayout(column(
        {
            column({m_title, m_detail}, {.spacing = 3}),
            row({label("Importart"), m_choice, stretch()}),
            m_chapters,
        },
        {.spacing = 10}));
}

void VideoSummary::setVideo(const YouTubeVideoInfo &video)
{
    m_title->setText(video.title);
    QStringList details{video.artist(), durationText(video.duration)};
    // An unknown artist or duration would otherwise leave a separator with nothing beside it.
    details.removeAll(QString());
    m_detail->setTextOrHide(details.join(" · "));

    const auto chapters = video.usableChapters();
    m_choice->setChoices({{"Gesamtes Video als eine MP3", false},
                          {formatted("Einzeldatei je Kapitel (%1)", chapters.size()), true}});
    // Disabling an item does not deselect it, so the choice must be back on one file before the
    // chapter item can be disabled.
    m_choice->setValue(false);
    // Item 1 is the chapter choice, by the order given to setChoices(). It stays visible with
    // "(0)" but cannot be picked.
    qobject_cast<QStandardItemModel *>(m_choice->model())->item(1)->setEnabled(!chapters.empty());

    clear(m_chapters);
    append(m_chapters,
           chapters.empty()
               ? caption("Keine Kapitel gefunden. Das Video kann als eine Datei importiert werden.")
               : chapterPreview(chapters, video));
}

bool VideoSummary::splitByChapters() const
{
    return m_choice->value().toBool();
}

} // namespace brumelo
