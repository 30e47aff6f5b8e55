#pragma once

#include "library/cleaning/CleanRecords.h"
#include "libraryui/RowsModel.h"

#include <QListView>

namespace brumelo {

/// One row of a cleaning result: an entry, the heading above the errors that concern no entry, or one
/// of those errors.
struct CleanEntryRow
{
    enum Kind { entry, heading, error };

    Kind kind;
    CleanItemResult entryResult = {};
    /// Of a heading or an error.
    QString text = {};

    /// What is copied, and what a screen reader speaks.
    QString lines() const;
};

class CleanEntryModel : public RowsModel<CleanEntryRow>
{
public:
    using RowsModel::RowsModel;

    int columnCount(const QModelIndex & = {}) const override { return 1; }
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

/// The entries of a cleaning result, then the errors that concern none of them. A card that was filled
/// on another system can hold thousands of stray entries, so the rows are painted, not built of widgets.
/// The keyboard's copy takes the selected rows, their messages included.
class CleanEntryList : public QListView
{
    Q_OBJECT

public:
    explicit CleanEntryList(const CleanCardResult &result);

    const CleanEntryModel &rows() const { return *m_model; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CleanEntryModel *m_model;
};

} // namespace brumelo
