#pragma once

#include "audiofiles/AudioCheck.h"
#include "base/Task.h"

#include <QAbstractListModel>

#include <functional>
#include <optional>
#include <vector>

namespace brumelo {

/// Files, and what the decode check says about them. One result costs the same in a list of any length.
class VerdictModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Row
    {
        Path url;
        QString title;
        /// Nothing for a row without a check box.
        std::optional<bool> isTicked = {};
        std::optional<AudioCheckResult> result = {};

        bool isFlagged() const { return result && result->health != AudioHealth::healthy; }
    };

    /// Whether a row's tooltip explains its verdict.
    enum class Details { shown, hidden };

    VerdictModel(std::vector<Row> rows, Details details, QObject *parent);

    /// Stops a check that is running: nobody could see its results.
    ~VerdictModel() override;

    const std::vector<Row> &rows() const { return m_rows; }
    int flaggedCount() const { return m_flaggedCount; }
    bool hasTickedFinding() const { return m_tickedFindingCount > 0; }

    /// Checks every MP3 file anew, on all cores. Results arrive in the order of the rows, and `waitingFor`
    /// is told each row whose result is the next. A file that cannot be checked counts as damaged.
    Task<> check(std::function<void(int row)> waitingFor);

    void setResult(int row, const AudioCheckResult &result);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void clearResults();
    void changeRow(int row, const std::function<void(Row &)> &change);

    std::vector<Row> m_rows;
    const Details m_details;
    int m_flaggedCount = 0;
    int m_tickedFindingCount = 0;
    std::stop_source m_stop;
};

QString verdictText(AudioHealth health);

} // namespace brumelo
