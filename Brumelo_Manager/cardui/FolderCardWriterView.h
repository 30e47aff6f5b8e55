#pragma once

#include "appmodel/AppModel.h"
#include "cards/CardRoute.h"
#include "cardui/content/ModeValueRows.h"
#include "widgets/dialogs/Sheet.h"

namespace brumelo {

class ConnectionPane;
class Label;
class SymbolLabel;

/// The sheet that writes a card for one folder of the library. A write goes on when it closes.
class FolderCardWriterView : public Sheet
{
    Q_OBJECT

public:
    FolderCardWriterView(AppModel &app, const MusicFolder &folder, QWidget *parent);

    /// Also ends the box's assistant, if that still waits or is still being keyed.
    void reject() override;

private:
    QWidget *playbackSection();
    QWidget *readerSection();
    QLayout *buttonRow();
    void refresh();
    void refreshButtons();
    QString readerNote() const;
    void showResult(const QString &message, bool succeeded = false);

    void storeRoute(CardRoute route);
    Task<> writeTapped();
    Task<> writeCard();
    Task<> exportDump();
    bool endAssistant();
    void finishAssistant();
    void cancelAssistant();

    AppModel &m_app;
    CardDraft m_draft;
    ModeValueRows m_valueRows;
    CardRoute m_route;
    /// That of the running write; the user may choose another one meanwhile.
    std::optional<CardRoute> m_writingRoute;
    bool m_brumeloWritePending = false;

    Label *m_folderNote;
    ConnectionPane *m_connection;
    Label *m_readerNote;
    SymbolLabel *m_result;
    Label *m_routeHint;
    QWidget *m_adminNote;
    QPushButton *m_cancelButton;
    QPushButton *m_finishButton;
    QPushButton *m_exportButton;
    QPushButton *m_programButton;
};

} // namespace brumelo
