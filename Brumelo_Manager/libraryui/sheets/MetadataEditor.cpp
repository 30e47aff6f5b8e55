/*
 * Edits a track's tags in a form built from one table. `fields` creates the inputs and records
 * each with the metadata member it stands for; `fill` and `save` then walk that record in opposite
 * directions, so neither names a tag itself. The constructor builds the form and starts `fill`,
 * which keeps it locked until the file has been read. A save runs as a detached task and closes
 * the sheet on success.
 */
#include "libraryui/sheets/MetadataEditor.h"

#include "audiofiles/ID3Tag.h"
#include "libraryui/LibraryContext.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

#include <QGridLayout>
#include <QKeyEvent>

namespace brumelo {

namespace {

struct FieldPlace
{
    TrackMetadata::Field field;
    const char *label;
    const char *placeholder;
    int row;
    enum { whole, left, right } side = whole;
};

// A new tag needs only an entry here to be shown, loaded and saved. The first entry also gets the
// focus once loading is done.
constexpr FieldPlace places[] = {
    {&TrackMetadata::title, "Titel", "Titel", 0},
    {&TrackMetadata::artist, "Interpret", "Interpret", 1},
    {&TrackMetadata::album, "Album", "Album", 2},
    {&TrackMetadata::albumArtist, "Albuminterpret", "Albuminterpret", 3},
    {&TrackMetadata::trackNumber, "Track", "1", 4, FieldPlace::left},
    {&TrackMetadata::discNumber, "CD", "1", 4, FieldPlace::right},
    {&TrackMetadata::year, "Jahr", "Jahr", 5, FieldPlace::left},
    {&TrackMetadata::genre, "Genre", "Genre", 5, FieldPlace::right},
    {&TrackMetadata::acoustID, "AcoustID-ID", "Optional", 6},
    {&TrackMetadata::musicBrainzRecordingID, "MusicBrainz Recording-ID", "Optional", 7},
    {&TrackMetadata::musicBrainzReleaseID, "MusicBrainz Release-ID", "Optional", 8},
};

} // namespace

// `fields()` appends to `m_fields` while `m_form` is being initialised, so `m_fields` has to stay
// declared before `m_form` in the class.
MetadataEditor::MetadataEditor(AppModel &app, MusicTrack track, QWidget *parent)
    : Sheet("Track-Metadaten bearbeiten oder anlegen", parent),
      m_app(app),
      m_track(std::move(track)),
      m_form(box(fields())),
      m_save(defaultAction(button("Sichern", [this] { save().detach(); })))
{
    const QString note =
        app.library().activeProfileID()
            ? "Tags werden in der MP3-Datei gespeichert und mit der SD-Karte synchronisiert. Cover bleiben separat im lokalen Profil."
            : "Im Direktmodus werden Tags in die MP3-Datei geschrieben.";
    setContent(column({title(windowTitle()), caption(note), m_form, row({stretch(), cancelButton(), m_save})},
                      {.spacing = 14}),
               560);
    fill().detach();
}

void MetadataEditor::keyPressEvent(QKeyEvent *event)
{
    // Eleven fields of typing are not thrown away by one key.
    if (!event->matches(QKeySequence::Cancel))
        Sheet::keyPressEvent(event);
}

QLayout *MetadataEditor::fields()
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins({});
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    for (const FieldPlace &place : places) {
        // The grid has four columns, a label and a field for each half. "Jahr" takes columns 0 and
        // 1 and "Genre" 2 and 3 of the same row, while the field of "Titel" starts at 1 and spans
        // three.
        const int column = place.side == FieldPlace::right ? 2 : 0;
        QLineEdit *field = named(textField(place.label, {}, place.placeholder), place.label);
        grid->addWidget(label(place.label, TextStyle::body, Tone::secondary), place.row, column,
                        Qt::AlignRight);
        grid->addWidget(field, place.row, column + 1, 1, place.side == FieldPlace::whole ? 3 : 1);
        m_fields.emplace_back(place.field, field);
    }
    return grid;
}

Task<> MetadataEditor::fill()
{
    // Until the tags have arrived, typing would be overwritten and saving would write empty fields
    // over the file's tags.
    m_form->setEnabled(false);
    m_save->setEnabled(false);
    // In the queue, so that a cell's edit that is still being written is seen.
    const TrackMetadata metadata =
        co_await m_app.library().queue().run([url = m_track.url] { return ID3Tag::readMetadata(url); });
    for (const auto &[field, editor] : m_fields) {
        editor->setText(metadata.*field);
        // Shows the beginning of a long value; setting the text leaves the cursor at its end.
        editor->setCursorPosition(0);
    }
    m_form->setEnabled(true);
    m_save->setEnabled(true);
    m_fields.front().second->setFocus();
}

Task<> MetadataEditor::save()
{
    // Starts from empty metadata, so a field that the user cleared is passed on as empty. The
    // texts are collected before the first suspension.
    TrackMetadata metadata;
    for (const auto &[field, editor] : m_fields)
        metadata.*field = editor->text();

    // Prevents a second save while this one is running; after a failure the button is available
    // again for another try.
    m_save->setEnabled(false);
    if (co_await reportOutcome(m_app, m_app.library().writeTrackMetadata(metadata, m_track, true)))
        accept();
    m_save->setEnabled(true);
}

} // namespace brumelo
