#pragma once

#include "appmodel/AppModel.h"
#include "base/Text.h"
#include "editor/AudioEditorView.h"
#include "editor/project/ProjectStore.h"
#include "editor/views/ProjectNamePrompt.h"
#include "editor/views/RegionCard.h"
#include "editor/views/WaveformView.h"
#include "platform/host/Locations.h"
#include "support/editor/Tones.h"
#include "support/library/TestLibrary.h"
#include "support/widgets/Driving.h"

#include <QTest>

namespace brumelo::test {

/// The real editor over a real library, with the profile "Kinderzimmer" and its empty folder 01.
class EditorJourney : public testing::Test
{
protected:
    EditorJourney() { openProfile(library, {{1, {}}}); }

    Path folder() const { return library.folder(1)->url; }

    /// Closes the editor that is open.
    void openEditor(const MusicTracks &tracks = {})
    {
        editor.reset();
        editor = std::make_unique<AudioEditorView>(app, tracks, LibraryImportDestination::folder(1),
                                                   [this] { editor.release()->deleteLater(); });
        // What the main window leaves for it at its smallest.
        show(*editor, {820, 545});
    }

    void press(const QString &title) const { click(editor.get(), title); }

    /// Gives the name that was suggested.
    static QString enterName(const QString &name)
    {
        auto *prompt = waitForSheet<ProjectNamePrompt>();
        const QString suggested = find<QLineEdit>(prompt)->text();
        type(find<QLineEdit>(prompt), name);
        click(prompt, "Speichern");
        return suggested;
    }

    void startProject(const Paths &files)
    {
        openEditor();
        chooser.answerWith(files);
        press("Audiodateien hinzufügen…");
        enterName("Märchen");
        settle();
    }

    /// The cards that exist, from the top.
    QList<RegionCard *> regionCards() const
    {
        settle();
        QList<RegionCard *> all = editor->findChildren<RegionCard *>();
        std::ranges::sort(all, {}, &RegionCard::y);
        return all;
    }

    RegionCard *card(int index) const
    {
        if (index >= regionCards().size())
            throw std::runtime_error("There is no such card.");
        return regionCards()[index];
    }

    /// Between two fractions of the waveform's width.
    void drag(int index, double from, double to) const
    {
        auto *waveform = find<WaveformView>(card(index));
        const auto point = [&](double fraction) { return QPoint(qRound(fraction * waveform->width()), 40); };
        QTest::mousePress(waveform, Qt::LeftButton, {}, point(from));
        QTest::mouseMove(waveform, point(to));
        QTest::mouseRelease(waveform, Qt::LeftButton, {}, point(to));
    }

    /// Gives what the field shows afterwards.
    QString enterTime(int index, const QString &fieldName, const QString &text) const
    {
        auto *field = find<QLineEdit>(card(index), fieldName);
        type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        return field->text();
    }

    /// From now on ffmpeg starts only when that file exists.
    static void holdFFmpegUntil(const Path &gate)
    {
        const Path ffmpeg = resolved(resourcesFolder() / "ffmpeg");
        scriptTool("ffmpeg",
                   formatted("until [ -e '%1' ] || [ ! -e '%2' ]; do sleep 0.02; done; exec '%3' \"$@\"",
                             gate, gate.parent_path(), ffmpeg)
                       .toUtf8());
    }

    LibraryModel library;
    CardModel cards;
    AppModel app{library, cards};
    ScriptedFileChooser chooser;
    std::unique_ptr<AudioEditorView> editor;
};

} // namespace brumelo::test
