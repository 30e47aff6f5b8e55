/*
 * Shows the draft's mode on a button whose menu lists the modes by group. Choosing an entry only
 * writes the mode to the draft; the button's text follows from the changed signal, so it also
 * keeps up when the mode is set elsewhere.
 */
#include "cardui/content/PlaybackModeSelector.h"

#include "base/Text.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/look/Icons.h"

namespace brumelo {

PlaybackModeSelector::PlaybackModeSelector(const QString &title, CardDraft &draft) : m_draft(draft)
{
    // The checkmark is decided when this callback fills the list, from the draft's mode at that
    // time. A mode left out of the three lists could not be chosen here.
    QMenu *menu = dynamicMenu([this](QMenu *list) {
        using enum PlaybackMode;
        addSection(list, "Standard", {hoerspiel, album, party, single, audiobook});
        addSection(list, "Von-bis", {hoerspielRange, albumRange, partyRange, audiobookRange});
        addSection(list, "Weitere Modi",
                   {admin, audiobookSingle, repeatLast, quiz, memory, bluetooth, teapot});
    });
    menu->setMinimumWidth(270);

    QPushButton *opener = menuButton({}, {}, menu);
    opener->setToolTip("Alle Wiedergabemodi anzeigen");
    setLayout(column({formRow(title, opener)}));

    const auto showMode = [this, opener, title] {
        const QString name = displayName(m_draft.values().mode);
        opener->setText(name);
        opener->setAccessibleName(formatted("%1: %2", title, name));
    };
    connect(&draft, &CardDraft::changed, this, showMode);
    showMode();
}

void PlaybackModeSelector::addSection(QMenu *menu, const QString &title,
                                      std::initializer_list<PlaybackMode> modes)
{
    // Three sections thus get two separators, with none above the first.
    if (!menu->isEmpty())
        menu->addSeparator();
    addHeading(menu, title);
    for (const PlaybackMode mode : modes) {
        QAction *entry = addEntry(menu, displayName(mode), {},
                                  [this, mode] { m_draft.set(&CardDraft::Values::mode, mode); });
        // A checkable entry would get a box, as if several modes could be chosen.
        if (mode == m_draft.values().mode)
            entry->setIcon(symbolIcon("checkmark", Tone::accent));
    }
}

} // namespace brumelo
