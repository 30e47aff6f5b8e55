#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace brumelo {

/// An item model over a list of values that is replaced as a whole. It never resets, so its view keeps
/// the scroll position and an open editor.
template <typename Row>
class RowsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    const std::vector<Row> &rows() const { return m_rows; }
    const Row &at(const QModelIndex &index) const { return m_rows[index.row()]; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    void setRows(std::vector<Row> rows)
    {
        const int before = rowCount();
        const int after = int(rows.size());
        if (after < before)
            beginRemoveRows({}, after, before - 1);
        else if (after > before)
            beginInsertRows({}, before, after - 1);
        m_rows = std::move(rows);
        if (after < before)
            endRemoveRows();
        else if (after > before)
            endInsertRows();
        announceAllRows();
    }

protected:
    void announceAllRows()
    {
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    std::vector<Row> m_rows;
};

} // namespace brumelo
