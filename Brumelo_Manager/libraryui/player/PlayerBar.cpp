/*
 * Shows the current track with its controls and sends the user's input to the player. Nothing is
 * changed here directly: buttons and sliders call the player, whose signals lead back to refresh()
 * or, for the frequent position changes, to refreshPosition() alone. The library matters too,
 * since the play button acts on the tracks it shows and a selected track has its duration
 * displayed. refreshPosition() moves the slider with signals blocked, as a change of its value
 * otherwise means a seek.
 */
#include "libraryui/player/PlayerBar.h"

#include "base/Text.h"
#include "libraryui/player/AudioPlayerModel.h"
#include "libraryui/tracks/TrackDurations.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"
#include "widgets/covers/CoverThumbnail.h"
#include "widgets/look/Icons.h"

#include <QPainter>
#include <QSlider>
#include <QStyleOption>

namespace brumelo {

// A round button that shows play, pause or, while a track loads, a spinner.
class PlayButton : public QPushButton
{
public:
    PlayButton() : m_spinner(new Spinner(20))
    {
        setFixedSize(44, 44);
        setAttribute(Qt::WA_Hover);
        setLayout(row({m_spinner}));
    }

    void setState(bool isLoading, bool isPlaying)
    {
        // The spinner's visibility doubles as the loading flag: paintEvent() draws the symbol only
        // while it is hidden.
        m_spinner->setVisible(isLoading);
        m_isPlaying = isPlaying;
        // The button has no text, so assistive tools depend on this name.
        setAccessibleName(isPlaying ? "Pausieren" : "Abspielen");
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOption option;
        option.initFrom(this);
        const bool showsFocus = hasFocus() && option.state.testFlag(QStyle::State_KeyboardFocusChange);
        // Pressed goes before hovered, as the pointer is usually over a pressed button too.
        const double opacity = isDown() ? 0.75 : underMouse() ? 0.9 : 1;

        QPainter painter(this);
        // Half the width as radius turns the square of 44 into a disc.
        paintRounded(painter, rect(), width() / 2.0,
                     isEnabled() ? color(Tone::accent, opacity) : color(Tone::primary, 0.08),
                     showsFocus ? color(Tone::primary) : QColor());
        // A triangle looks centred only a little to the right.
        if (m_spinner->isHidden())
            paintSymbol(painter, rect().adjusted(9, 9, -9, -9).translated(m_isPlaying ? 0 : 1, 0),
                        m_isPlaying ? "pause.fill" : "play.fill",
                        isEnabled() ? color(Surface::content) : color(Tone::tertiary));
    }

private:
    Spinner *m_spinner;
    bool m_isPlaying = false;
};

namespace {

// A slider counts in whole numbers, so the position is kept in tenths of a second: 83.4 seconds
// are 834 steps.
constexpr int stepsPerSecond = 10;

QPushButton *skipButton(const QString &symbol, const QString &purpose, Action action)
{
    QPushButton *result = symbolButton(symbol, purpose, std::move(action));
    result->setIconSize({22, 22});
    result->setFixedSize(38, 38);
    return result;
}

/// Wide enough for any minute count, so that the slider beside it stands still.
Label *timeLabel(Qt::Alignment alignment)
{
    Label *result = label({}, TextStyle::caption, Tone::secondary);
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setMinimumWidth(result->fontMetrics().horizontalAdvance("00:00"));
    return result;
}

QSlider *volumeSlider(AudioPlayerModel &player)
{
    auto *slider = named(new QSlider(Qt::Horizontal), "volume", "Lautstärke");
    slider->setFixedWidth(90);
    slider->setRange(0, 100);
    slider->setSingleStep(5);
    // Set before the connection below, so that the starting value is not sent back to the player.
    // Rounding matters, as 0.29 * 100 comes out just under 29 and would be cut to 28. The player
    // has no signal for its volume, so the slider reads it this once.
    slider->setValue(qRound(player.volume() * 100));
    QObject::connect(slider, &QSlider::valueChanged, &player,
                     [&player](int value) { player.setVolume(value / 100.0); });
    return slider;
}

} // namespace

PlayerBar::PlayerBar(const LibraryContext &context, const TrackDurations &durations)
    : m_library(context.library),
      m_player(context.player),
      m_durations(durations),
      m_cover(new CoverThumbnail(52)),
      m_title(headline({})->elided()),
      m_detail(caption()->elided()),
      m_selection(label({}, TextStyle::caption2, Tone::secondary)),
      m_previous(skipButton("backward.end.fill", "Vorheriger Track", [this] { m_player.playPrevious(); })),
      m_play(named(new PlayButton, "play")),
      m_next(skipButton("forward.end.fill", "Nächster Track", [this] { m_player.playNext(); })),
      m_elapsed(timeLabel(Qt::AlignRight)),
      m_position(named(new QSlider(Qt::Horizontal), "position", "Position")),
      m_total(timeLabel(Qt::AlignLeft))
{
    QWidget *texts = box(column({stretch(), m_title, m_detail, m_selection, stretch()}, {.spacing = 1}));
    texts->setMaximumWidth(230);
    // With its size hint ignored, a long title cannot widen the bar; the labels elide instead.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // An arrow key moves by 5 seconds and a page step by 30, which makes 50 and 300 steps.
    m_position->setSingleStep(5 * stepsPerSecond);
    m_position->setPageStep(30 * stepsPerSecond);
    setLayout(row({m_cover, expanding(texts), row({m_previous, m_play, m_next}, {.spacing = 4}),
                   expanding(row({m_elapsed, expanding(m_position), m_total})),
                   row({new SymbolView("speaker.wave.2", Tone::secondary, 18), volumeSlider(m_player)})},
                  {.spacing = 12, .margins = sides(16, 12)}));

    connect(m_play, &QPushButton::clicked, this, &PlayerBar::playOrPause);
    // Dragging, clicking and keys all arrive here as a new value.
    connect(m_position, &QSlider::valueChanged, this,
            [this](int value) { m_player.seek(double(value) / stepsPerSecond); });
    connect(&m_player, &AudioPlayerModel::stateChanged, this, &PlayerBar::refresh);
    connect(&m_player, &AudioPlayerModel::positionChanged, this, &PlayerBar::refreshPosition);
    connect(&m_durations, &TrackDurations::changed, this, &PlayerBar::refreshTexts);
    follow(
        m_library, this, [this] { refresh(); }, &LibraryState::contentsChanged, &LibraryState::viewChanged,
        &LibraryState::scanStateChanged, &LibraryState::selectedTrackIDsChanged);
    // Fills the bar at the start, before any signal has come.
    refresh();
}

void PlayerBar::playOrPause()
{
    // A disabled button sends no clicks, so this is for calls that come another way.
    if (!m_play->isEnabled())
        return;
    // If the current track is among those shown, playback pauses or resumes. Otherwise the shown
    // folder starts from its first track, even when something else is playing.
    if (m_player.hasCurrentTrack(tracks()))
        m_player.togglePlayPause();
    else
        m_player.play(tracks(), 0);
}

const MusicTracks &PlayerBar::tracks() const
{
    // Static, because the method returns a reference that has to stay valid after it ends.
    static const MusicTracks none;
    return m_library.isLoading() ? none : m_library.visibleTracks();
}

void PlayerBar::refresh()
{
    // A profile's files hold no picture, so the queue supplies the cover while another folder is shown.
    const MusicTracks &shown = m_library.visibleTracks();
    const MusicTracks &known = m_player.hasCurrentTrack(shown) ? shown : m_player.queue();
    const auto current = std::ranges::find(known, m_player.currentURL().value_or(Path()), &MusicTrack::url);
    // Without a separate cover the track's own file is handed over, as for the rows of the
    // sidebar.
    m_cover->setUrl(current != known.end() && current->coverURL ? current->coverURL : m_player.currentURL());

    // Both stay enabled at the ends of the queue, where the player ignores them.
    m_previous->setEnabled(!m_player.isLoading());
    m_next->setEnabled(!m_player.isLoading());
    m_play->setEnabled(!m_player.isLoading() && !tracks().empty());
    m_play->setState(m_player.isLoading(), m_player.isPlaying());
    // Asks the same question as playOrPause(), so the tooltip names what a click will do.
    m_play->setToolTip(m_player.hasCurrentTrack(tracks()) ? "Wiedergabe/Pause (Leertaste)"
                                                          : "Ordner abspielen (Leertaste)");
    refreshTexts();
    refreshPosition();
}

void PlayerBar::refreshTexts()
{
    // The second line belongs to the artist; the status takes it while loading, after a failure,
    // or when no artist is known. "Pausiert" therefore appears just for tracks without an artist.
    const bool showsStatus = m_player.isLoading() || m_player.hasFailed() || m_player.artist().isEmpty();
    m_title->setText(m_player.title().isEmpty() ? "Kein Track ausgewählt" : m_player.title());
    m_detail->setText(showsStatus ? m_player.statusMessage() : m_player.artist());
    m_detail->setTone(m_player.hasFailed() ? Tone::danger : Tone::secondary);

    const MusicTrack *selected = m_library.isLoading() ? nullptr : singleSelectedTrack(m_library);
    // The current track is left out, as its duration already stands beside the slider. A duration
    // that is not known yet hides the line until TrackDurations reports a change.
    const auto duration =
        selected && !m_player.isCurrentTrack(*selected) ? m_durations.of(selected->url) : std::nullopt;
    m_selection->setVisible(duration.has_value());
    if (duration) {
        m_selection->setText("Auswahl · " + clockText(*duration, 1));
        m_selection->setToolTip("Abspieldauer des ausgewählten Tracks: " + clockText(*duration, 1));
    }
}

void PlayerBar::refreshPosition()
{
    m_elapsed->setText(clockText(m_player.position(), 1));
    m_total->setText(clockText(m_player.duration(), 1));

    // setMaximum() and setValue() can both change the value. Unblocked, each tick of the playback
    // would come back as a seek.
    const QSignalBlocker withoutSeeking(m_position);
    m_position->setEnabled(m_player.duration() > 0);
    // Set before the value, which would otherwise be cut to the range of the previous track. While
    // the duration is 0, the range is that of one second, 10 steps, and the slider is disabled.
    m_position->setMaximum(qRound(std::max(m_player.duration(), 1.0) * stepsPerSecond));
    // While the user holds the handle, playback must not pull it away.
    if (!m_position->isSliderDown())
        m_position->setValue(qRound(m_player.position() * stepsPerSecond));
}

} // namespace brumelo
