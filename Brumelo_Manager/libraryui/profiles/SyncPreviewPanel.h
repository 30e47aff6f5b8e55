#pragma once

#include "sync/card/SyncPreview.h"

#include <QWidget>

namespace brumelo {

class Label;
class SymbolLabel;
class SyncChangeList;

/// The result of a comparison: the counts, what it means for the binding, and the first changes.
class SyncPreviewPanel : public QWidget
{
    Q_OBJECT

public:
    SyncPreviewPanel();

    void setPreview(const LibrarySyncPreview &preview, const QString &profileName);

private:
    void showBindingNote(const LibrarySyncPreview &preview, const QString &profileName);
    void showKeptNote(const LibrarySyncPreview &preview);

    Label *m_target;
    Label *m_localOnly;
    Label *m_cardOnly;
    Label *m_changed;
    SymbolLabel *m_bindingNote;
    SyncChangeList *m_changes;
    QWidget *m_changesFrame;
    Label *m_remainder;
    SymbolLabel *m_noDifferencesLabel;
    QWidget *m_noDifferences;
    /// Next to the recovery, which takes these files into the profile.
    SymbolLabel *m_keptNote;
};

} // namespace brumelo
