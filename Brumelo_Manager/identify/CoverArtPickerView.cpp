/*
 * Finds releases, lists the covers of the chosen one and stores a downloaded or local image for
 * the tracks. A search fills the release list, a chosen release starts `loadImages`, and a chosen
 * cover or file ends in `apply`, which closes the sheet once the cover is stored. The coroutines
 * share three activity flags: `begin` sets one, and the coroutine clears it and calls `refresh`
 * when it is done. `refresh` derives the buttons and progress rows from these flags and the
 * release ID.
 */
#include "identify/CoverArtPickerView.h"

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "identify/covers/CoverGrid.h"
#include "identify/covers/CoverStoring.h"
#include "identify/musicbrainz/ReleaseList.h"
#include "identify/tagging/SheetParts.h"
#include "widgets/Form.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Prompts.h"

#include <QImageReader>

namespace brumelo {

namespace {

// Builds the filter from the formats that Qt can read at run time, which depend on its installed
// plugins. With only png and jpg the result is "Bilder (*.png *.jpg)".
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return formatted("Bilder (%1)", patterns.join(' '));
}

} // namespace

CoverArtPickerView::CoverArtPickerView(AppModel &app, MusicTracks tracks, const QString &targetTitle,
                                       const QString &initialArtist, const QString &initialAlbum,
                                       const QString &initialReleaseID, Action onComplete, QWidget *parent,
                                       MusicBrainzService musicBrainz, CoverArtArchiveService archive)
    : Sheet("Cover auswählen", parent),
      m_app(app),
      m_tracks(std::move(tracks)),
      m_onComplete(std::move(onComplete)),
      m_musicBrainz(std::move(musicBrainz)),
      m_archive(std::move(archive)),
      m_artistQuery(named(textField("Interpret", initialArtist), "artist")),
      m_albumQuery(named(textField("Album", initialAlbum), "album")),
      m_searchButton(
          button("Veröffentlichung suchen", "magnifyingglass", [this] { searchReleases().detach(); })),
      m_releaseLine(label({}, TextStyle::caption, Tone::secondary)->elided()->selectable()),
      m_reloadButton(button("Cover erneut laden", [this] { loadImages(m_releaseID).detach(); })),
      m_searchProgress(new ProgressRow("Suche Veröffentlichungen…")),
      m_imagesProgress(new ProgressRow("Suche Coverbilder…")),
      m_message(messageLine()),
      m_releases(new ReleaseList),
      m_images(new CoverGrid),
      m_localButton(button("Lokales Bild auswählen…", "folder", [this] { chooseLocalImage().detach(); })),
      m_applyProgress(new ProgressRow("Cover wird lokal gespeichert…"))
{
    setContent(content(targetTitle), QSize(760, 620));
    setMinimumSize(720, 600);
    m_artistQuery->setFocus();

    connect(m_releases, &ReleaseList::chosen, this, [this](const QString &id) { loadImages(id).detach(); });
    connect(m_images, &CoverGrid::chosen, this,
            [this](const CoverArtImage &image) { downloadAndApply(image).detach(); });
    // No activity has begun yet, so this hides the progress rows and the reload button before the
    // first task may start.
    refresh();
    // A known release leads straight to its covers. Otherwise one filled query field is enough to
    // start a search, and with both empty the sheet waits for the user.
    if (!initialReleaseID.isEmpty())
        loadImages(initialReleaseID).detach();
    else if (!initialArtist.isEmpty() || !initialAlbum.isEmpty())
        searchReleases().detach();
}

QLayout *CoverArtPickerView::content(const QString &targetTitle)
{
    // One track gives "Title · 1 Track", three give "Title · 3 Tracks".
    const QString subtitle =
        formatted(m_tracks.size() == 1 ? "%1 · %2 Track" : "%1 · %2 Tracks", targetTitle, m_tracks.size());
    QWidget *profileNote =
        m_app.library().activeProfile()
            ? caption(
                  "Das optimierte Cover bleibt im lokalen Profil und wird nicht in die MP3 oder auf die SD-Karte geschrieben.")
            : nullptr;
    QWidget *online = panel(column(
        {
            headline("Online aus MusicBrainz / Cover Art Archive"),
            row({expanding(titledField(m_artistQuery)), expanding(titledField(m_albumQuery)), m_searchButton},
                {.spacing = 12}),
            row({expanding(m_releaseLine), m_reloadButton}),
        },
        {.margins = all(12)}));

    return column(
        {
            sheetHeader(this, {label(subtitle, TextStyle::callout, Tone::secondary)->elided(Qt::ElideMiddle),
                               profileNote}),
            online,
            m_searchProgress,
            m_imagesProgress,
            m_message,
            expanding(box(column({expanding(m_releases, 2), expanding(m_images, 3)}, {.spacing = 12}))),
            row({m_localButton, m_applyProgress, stretch(), cancelButton()}, {.spacing = 12}),
        },
        {.spacing = 12});
}

Task<> CoverArtPickerView::searchReleases()
{
    // The covers on display belong to a release from the former list, so they go before the new
    // list arrives.
    m_images->setImages({});
    begin(m_isSearching);
    try {
        const auto releases =
            co_await m_musicBrainz.searchReleases(m_artistQuery->text(), m_albumQuery->text());
        m_releases->setReleases(releases);
        m_message->setTextOrHide(
            releases.empty() ? "Keine passende Veröffentlichung gefunden. Passe Interpret oder Album an."
                             : "");
    } catch (const std::exception &error) {
        // The release list is not touched here, so after a failure the former results can still be
        // chosen.
        m_message->setTextOrHide(messageOf(error));
    }
    m_isSearching = false;
    refresh();
}

Task<> CoverArtPickerView::loadImages(QString releaseID)
{
    // Set before the request, so that the release line names it and the reload button can repeat
    // it after a failure.
    m_releaseID = releaseID;
    // The list of a release chosen before must not take the place of the one chosen last.
    const quint64 listing = ++m_imageListings;
    m_images->setImages({});
    begin(m_isLoadingImages);
    try {
        const auto images = co_await m_archive.fetchImages(releaseID);
        // If release A got number 1 and release B number 2, A's late answer finds 1 != 2 and is
        // dropped. The flag stays set on this path because the newer call is responsible for
        // clearing it.
        if (listing != m_imageListings)
            co_return;
        m_images->setImages(images);
        m_message->setTextOrHide(
            images.empty() ? "Für diese Veröffentlichung sind keine Coverbilder vorhanden." : "");
    } catch (const std::exception &error) {
        // A late failure is dropped as well, or its message would appear beside the covers of
        // another release.
        if (listing != m_imageListings)
            co_return;
        m_message->setTextOrHide(messageOf(error));
    }
    m_isLoadingImages = false;
    refresh();
}

// Needs no coroutine of its own: it wraps the download in a task and returns the task of `apply`,
// which handles downloaded and local images alike.
Task<> CoverArtPickerView::downloadAndApply(CoverArtImage image)
{
    return apply(CoverArtArchiveService::downloadImage(std::move(image)));
}

Task<> CoverArtPickerView::chooseLocalImage()
{
    const auto file = co_await choosePath(
        this, {.mode = FilePanel::openFile, .title = windowTitle(), .filter = imageFilter()});
    // Without a chosen file nothing has begun, so there is no flag to clear and the sheet stays as
    // it was.
    if (file)
        co_await apply(readLocalImage(*file));
}

// Passes the still pending picture on to `saveCover`, so that the progress row covers fetching or
// reading the image as well as storing it. A returned problem keeps the sheet open for another
// try; without one the sheet closes.
Task<> CoverArtPickerView::apply(Task<ID3Tag::Picture> picture)
{
    begin(m_isApplying);
    const auto problem =
        co_await saveCover(m_app.library(), this, std::move(picture), m_tracks, m_onComplete);
    m_isApplying = false;
    refresh();
    if (problem)
        m_message->setTextOrHide(*problem);
    else
        accept();
}

// Takes one of the three activity flags by reference and sets it. The message of the previous
// action is removed at the same time, so a message set later belongs to the current one. The
// caller must clear the flag itself.
void CoverArtPickerView::begin(bool &activity)
{
    activity = true;
    m_message->setTextOrHide({});
    refresh();
}

void CoverArtPickerView::refresh()
{
    // A search empties the cover grid, so it must wait until no covers are loading and none is
    // being stored.
    m_searchButton->setEnabled(!m_isSearching && !m_isLoadingImages && !m_isApplying);
    m_releaseLine->setTextOrHide(m_releaseID.isEmpty() ? QString() : "Release-ID: " + m_releaseID);
    m_reloadButton->setVisible(!m_releaseID.isEmpty());
    m_reloadButton->setEnabled(!m_isLoadingImages && !m_isApplying);
    m_searchProgress->setVisible(m_isSearching);
    m_imagesProgress->setVisible(m_isLoadingImages);
    // The grid and the local button both lead to `apply`, so locking them prevents a second run
    // while a cover is being stored.
    m_images->setEnabled(!m_isApplying);
    m_localButton->setEnabled(!m_isApplying);
    m_applyProgress->setVisible(m_isApplying);
}

} // namespace brumelo
