#pragma once

#include "identify/tagging/TagWriting.h"

namespace brumelo {

/// What a row holds, whichever service finds its matches.
struct TrackResult
{
    MusicTrack track;
    /// Empty when the file is not to be tagged.
    QString selectedMatchID;
    QString status = "Bereit";
};

/// The state behind a `MatchSheet`, with its two runs: identifying the files, and writing the chosen
/// matches. It deletes itself once its sheet is gone and no run is under way.
class MatchJob : public QObject
{
    Q_OBJECT

public:
    bool isBusy() const { return m_isBusy; }
    const QString &progressText() const { return m_progressText; }
    const QString &message() const { return m_message; }

    virtual bool canIdentify() const = 0;
    virtual bool hasSelection() const = 0;

    /// Both do nothing during a run.
    void startIdentification() { run(&MatchJob::identifyAll).detach(); }
    void startWriting() { run(&MatchJob::writeSelectedMatches).detach(); }

signals:
    void changed();
    void rowChanged(std::size_t row);

protected:
    MatchJob(LibraryModel &library, std::function<void()> onComplete, const QObject *sheet);

    /// Each gives the message with which its run ends.
    virtual Task<QString> identifyAll() = 0;
    virtual Task<QString> writeSelectedMatches() = 0;

    Task<TagWriteResult> write(std::vector<TagEdit> edits, std::function<void(std::size_t)> willWrite = {});
    void setProgressText(const QString &text);
    void setMessage(const QString &message);

    static QString matchesStatus(std::size_t count);
    static QString writingText(std::size_t row, std::size_t rowCount);
    static QString savedMessage(const TagWriteResult &result, const QStringList &otherFailedNames = {});

private:
    Task<> run(Task<QString> (MatchJob::*work)());
    void deleteIfUnused();

    LibraryModel &m_library;
    const std::function<void()> m_onComplete;
    QPointer<const QObject> m_sheet;
    bool m_isBusy = false;
    QString m_progressText;
    QString m_message;
};

} // namespace brumelo
