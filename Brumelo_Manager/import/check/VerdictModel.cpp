/*
 * Keeps the rows of a file list and runs the decode check over them. A check clears the old
 * results, decodes the MP3 files on background threads and hands each result to the main thread,
 * where it enters its row. Changes to a single row go through changeRow(), which keeps the two
 * counts in step with the rows and informs the views. The destructor signals the workers through
 * the stop source whose token they hold.
 */
#include "import/check/VerdictModel.h"

#include "base/Async.h"
#include "base/Parallel.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

AudioCheckResult checkAudioFile(const Path &url, const std::stop_token &stop)
try {
    return AudioCheckResult::checkFile(url, stop);
} catch (const Error &error) {
    // After a stop the error says nothing about the file, so it must not turn into a verdict of
    // damaged.
    throwIfStopped(stop);
    return {url, AudioHealth::damaged, error.message()};
}

} // namespace

QString verdictText(AudioHealth health)
{
    switch (health) {
    case AudioHealth::healthy:
        return "Technisch lesbar";
    case AudioHealth::suspicious:
        return "Auffällige Parameter";
    case AudioHealth::damaged:
        return "Dekodierfehler";
    }
    Q_UNREACHABLE();
}

// Both counts start at zero, so the rows have to come without results.
VerdictModel::VerdictModel(std::vector<Row> rows, Details details, QObject *parent)
    : QAbstractListModel(parent), m_rows(std::move(rows)), m_details(details)
{
}

VerdictModel::~VerdictModel()
{
    // This asks the workers to end but does not wait for them. Their token shares the stop state
    // and stays valid after `m_stop` is gone.
    m_stop.request_stop();
}

Task<> VerdictModel::check(std::function<void(int row)> waitingFor)
{
    clearResults();
    // Both lists run in parallel. For a.mp3, b.wav and c.mp3 `rows` is {0, 2}, so the result at
    // position 1 belongs to row 2.
    std::vector<int> rows;
    Paths urls;
    for (int row = 0; row < rowCount(); ++row) {
        if (lowerExtension(m_rows[row].url) == "mp3") {
            rows.push_back(row);
            urls.push_back(m_rows[row].url);
        }
    }
    // Also guards rows.front() below, which needs at least one element.
    if (rows.empty())
        co_return;

    const std::function show = [&](std::size_t position, const AudioCheckResult &result) {
        setResult(rows[position], result);
        if (position + 1 < rows.size())
            waitingFor(rows[position + 1]);
    };
    waitingFor(rows.front());
    // Reports arrive before this task goes on, so they may refer to its variables.
    co_await inBackground([urls, report = onMainThread(this, show), stop = m_stop.get_token()] {
        // Sized in advance, so that each worker writes to an element of its own and no lock is
        // needed.
        std::vector<AudioCheckResult> results(urls.size());
        forEachInParallel(
            urls.size(),
            [&](std::size_t position) { results[position] = checkAudioFile(urls[position], stop); },
            [&](std::size_t position) { report(position, results[position]); });
    });
}

void VerdictModel::setResult(int row, const AudioCheckResult &result)
{
    changeRow(row, [&](Row &changed) { changed.result = result; });
}

int VerdictModel::rowCount(const QModelIndex &parent) const
{
    // A list has rows only below the invalid root index; a valid parent is a row, which has no
    // children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VerdictModel::data(const QModelIndex &index, int role) const
{
    const Row &row = m_rows[index.row()];
    if (role == Qt::DisplayRole)
        return row.title;
    if (role == Qt::CheckStateRole && row.isTicked)
        return *row.isTicked ? Qt::Checked : Qt::Unchecked;
    // The verdict is only painted by the delegate, so assistive tools learn of it through this
    // role.
    if (role == Qt::AccessibleDescriptionRole && row.result)
        return verdictText(row.result->health);
    if (role == Qt::ToolTipRole && row.result && m_details == Details::shown)
        return plainToolTip(row.result->detail.trimmed());
    return {};
}

Qt::ItemFlags VerdictModel::flags(const QModelIndex &index) const
{
    // An unticked box holds false, which is still a value; only an empty optional means no box.
    const bool hasCheckBox = index.isValid() && m_rows[index.row()].isTicked.has_value();
    return QAbstractListModel::flags(index).setFlag(Qt::ItemIsUserCheckable, hasCheckBox);
}

bool VerdictModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !flags(index).testFlag(Qt::ItemIsUserCheckable))
        return false;
    changeRow(index.row(), [&](Row &changed) { changed.isTicked = value.toInt() == Qt::Checked; });
    return true;
}

void VerdictModel::clearResults()
{
    // Ticks stay as they are. Without results no row is flagged, so both counts are zero.
    for (Row &row : m_rows)
        row.result.reset();
    m_flaggedCount = m_tickedFindingCount = 0;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

// Takes the row out of the counts, changes it and counts it again. Unticking a damaged row leaves
// the flagged count as it was (-1, +1) and lowers the ticked count by one. A change to `m_rows`
// that bypasses this would leave the counts wrong.
void VerdictModel::changeRow(int row, const std::function<void(Row &)> &change)
{
    Row &changed = m_rows[row];
    const auto tally = [&](int step) {
        m_flaggedCount += changed.isFlagged() ? step : 0;
        m_tickedFindingCount += changed.isFlagged() && changed.isTicked == true ? step : 0;
    };
    tally(-1);
    change(changed);
    tally(+1);
    emit dataChanged(index(row), index(row));
}

} // namespace brumelo
