/*
 * Holds the state of the card screen in one widget: the draft being edited, the chosen route, the
 * last result and what is still running. Card work is declared as coroutines, which can outlast
 * the event that started them. For that reason perform takes its route as a value, and the busy
 * route is kept apart from m_route.
 */
#pragma once

#include "cardui/actions/CardActions.h"
#include "cardui/content/CardDraft.h"

#include <QWidget>

class QPushButton;

namespace brumelo {

class ConnectionPane;
class Label;
class LastReadRow;
class LibraryContextPane;
class ProgressRow;
class SegmentedPicker;

/// The section "NFC-Karten": composes a card, and reads, programs, erases or exports it.
class CardsView : public QWidget
{
    Q_OBJECT

public:
    explicit CardsView(AppModel &app, QWidget *parent = nullptr);
    ~CardsView() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *cardSection();
    QLayout *actionRow();
    void refresh();
    void refreshActionRow();

    void restoreRouteAndRefresh();
    void setRoute(CardRoute route);
    void setLastRead(const LastRead &lastRead);
    // An empty result has no UID, which LastReadRow shows as no card read.
    void clearLastRead() { setLastRead({}); }

    enum class CardAction { read, program, erase };
    Task<> programTapped();
    Task<> eraseTapped();
    Task<> run(CardAction action);
    Task<> perform(CardAction action, CardRoute route);
    Task<> exportDump();
    void endSerialAssistant();
    // The token is taken by value, so the coroutine shares ownership of the stop state and can
    // still query it after m_pollStop has been replaced.
    Task<> pollPCSCCard(std::stop_token stop);

    AppModel &m_app;
    CardDraft m_draft;
    CardRoute m_route = CardRoute::brumelo;
    /// That of the running action; the user may choose another one meanwhile.
    std::optional<CardRoute> m_busyRoute;
    bool m_brumeloWritePending = false;
    LastRead m_lastRead;
    // A stop request can't be taken back; polling again after one needs a fresh stop_source here.
    std::stop_source m_pollStop;

    SegmentedPicker *m_routePicker;
    ConnectionPane *m_connection;
    Label *m_routeHint;
    LastReadRow *m_lastReadRow;
    LibraryContextPane *m_libraryContext;
    QPushButton *m_readButton;
    QPushButton *m_programButton;
    QPushButton *m_exportButton;
    QPushButton *m_cancelButton;
    QPushButton *m_finishButton;
    QPushButton *m_eraseButton;
    ProgressRow *m_progress;
    QWidget *m_pendingHint;
    QWidget *m_modifierNote;
    QWidget *m_protocolNote;
};

} // namespace brumelo
