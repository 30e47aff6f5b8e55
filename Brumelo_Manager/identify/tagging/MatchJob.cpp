#include "identify/tagging/MatchJob.h"

#include "base/Text.h"

namespace brumelo {

MatchJob::MatchJob(LibraryModel &library, std::function<void()> onComplete, const QObject *sheet)
    : QObject(&library), m_library(library), m_onComplete(std::move(onComplete)), m_sheet(sheet)
{
    connect(sheet, &QObject::destroyed, this, [this] {
        m_sheet.clear();
        deleteIfUnused();
    });
}

Task<TagWriteResult> MatchJob::write(std::vector<TagEdit> edits, std::function<void(std::size_t)> willWrite)
{
    return writeTags(m_library, m_sheet, std::move(edits), m_onComplete, std::move(willWrite));
}

void MatchJob::setProgressText(const QString &text)
{
    m_progressText = text;
    emit changed();
}

void MatchJob::setMessage(const QString &message)
{
    m_message = message;
    emit changed();
}

QString MatchJob::matchesStatus(std::size_t count)
{
    return formatted("%1 Treffer · besten Treffer vorausgewählt", count);
}

QString MatchJob::writingText(std::size_t row, std::size_t rowCount)
{
    return formatted("Schreibe Datei %1 von %2…", row + 1, rowCount);
}

QString MatchJob::savedMessage(const TagWriteResult &result, const QStringList &otherFailedNames)
{
    return result.message(formatted(result.writtenCount == 1 ? "Metadaten für %1 Datei gespeichert."
                                                             : "Metadaten für %1 Dateien gespeichert.",
                                    result.writtenCount),
                          otherFailedNames);
}

Task<> MatchJob::run(Task<QString> (MatchJob::*work)())
{
    if (std::exchange(m_isBusy, true))
        co_return;
    const auto idle = onExit(this, [this] {
        m_isBusy = false;
        setProgressText({});
        deleteIfUnused();
    });
    setMessage({});
    m_message = co_await (this->*work)();
}

void MatchJob::deleteIfUnused()
{
    if (!m_sheet && !m_isBusy)
        deleteLater();
}

} // namespace brumelo
