/*
 * Shows a cleaning result as a painted list whose rows can be selected and copied. The constructor
 * flattens the result into rows and hands them to the model; the delegate then builds a
 * short-lived `RowLayout` whenever a row is measured or painted. Text for the clipboard and the
 * display role is put together separately in `CleanEntryRow::lines`, so a line added to an entry's
 * layout has to be added there as well.
 */
#include "libraryui/sheets/CleanEntryList.h"

#include "widgets/controls/Label.h"
#include "widgets/look/Icons.h"
#include "widgets/look/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace brumelo {

namespace {

struct StatusLook
{
    const char *symbol;
    Tone tone;
    const char *text;
};

// In the order of `CleanItemStatus::Kind`.
constexpr StatusLook statusLooks[] = {
    {"lock.fill", Tone::warning, "Zugriff verweigert – Berechtigung prüfen"},
    {"xmark.circle.fill", Tone::danger, "Löschen fehlgeschlagen"},
    {"checkmark.circle.fill", Tone::success, "Gelöscht und geprüft"},
    {"checkmark.circle.fill", Tone::success, "Mit Administratorrechten gelöscht und geprüft"},
    {"exclamationmark.circle.fill", Tone::warning, "Weiterhin vorhanden"},
};

// The kind is used directly as an index, without a range check. A new kind needs its look at the
// same position in the table, or entries get the look of another status or read past its end.
const StatusLook &lookOf(const CleanItemStatus &status)
{
    return statusLooks[status.kind];
}

constexpr int sideMargin = 12;
constexpr int rowPadding = 6;
constexpr int symbolWidth = 18;
constexpr int symbolGap = 9;
constexpr int lineSpacing = 3;

/// The fonts of the rows, made once: a list may hold thousands of rows, and each is measured at every
/// layout.
struct RowFonts
{
    QFont name = textFont(TextStyle::body, QFont::Medium);
    QFont path = textFont(TextStyle::caption2);
    QFont caption = textFont(TextStyle::caption);
    QFont heading = textFont(TextStyle::headline);
};

/// One line of text in a row, and how it looks.
struct Line
{
    QString text;
    // Borrowed from the `RowFonts` given to the layout, which must outlive it.
    const QFont *font;
    QColor tint;
    bool wraps = false;
    Qt::TextElideMode elision = Qt::ElideRight;
    // Known only once the width is, so the layout's constructor fills it in last.
    int height = 0;
};

/// The lines of a row laid out for a width, so that measuring and painting agree.
struct RowLayout
{
    const char *symbol = nullptr;
    QColor symbolTint;
    std::vector<Line> lines;

    // Collects the lines for the kind of row first and measures them afterwards, since the room
    // for text depends on whether the row has a symbol.
    RowLayout(const CleanEntryRow &row, int width, const RowFonts &fonts)
    {
        switch (row.kind) {
        case CleanEntryRow::entry: {
            const CleanItemResult &entry = row.entryResult;
            const StatusLook &look = lookOf(entry.status);
            symbol = look.symbol;
            symbolTint = color(look.tone);
            // File name and path are cut in the middle, which keeps the start and the ending of
            // both readable.
            add({fileName(entry.url), &fonts.name, color(Tone::primary), false, Qt::ElideMiddle});
            add({toText(entry.url), &fonts.path, color(Tone::tertiary), false, Qt::ElideMiddle});
            add({look.text, &fonts.caption, color(look.tone)});
            if (!entry.status.reason.isEmpty())
                add({entry.status.reason, &fonts.caption, color(Tone::secondary), true});
            break;
        }
        case CleanEntryRow::heading:
            add({row.text, &fonts.heading, color(Tone::primary)});
            break;
        case CleanEntryRow::error:
            symbol = "xmark.circle.fill";
            symbolTint = color(Tone::danger);
            add({row.text, &fonts.caption, color(Tone::danger), true});
            break;
        }
        // At least one pixel, so that a list narrower than its margins still gives the word wrap a
        // positive width.
        const int textWidth = std::max(1, this->textWidth(width));
        for (Line &line : lines) {
            const QFontMetrics metrics(*line.font);
            // A wrapping line takes the height of its text broken at `textWidth`; the others
            // always take one line of their font, because painting cuts them to fit.
            line.height = line.wraps
                              ? metrics.boundingRect(0, 0, textWidth, 0, Qt::TextWordWrap, line.text).height()
                              : metrics.height();
        }
    }

    // With a symbol, a row 300 wide leaves 300 - 24 - 27 = 249 for text; a heading, having none,
    // gets 276. `paint` must indent by the same amounts, or messages wrap differently from how
    // they were measured.
    int textWidth(int width) const { return width - 2 * sideMargin - (symbol ? symbolWidth + symbolGap : 0); }

    // Gaps lie only between lines. Three lines of 16, 12 and 14 make 12 of padding, 6 of gaps and
    // 42 of text, 60 in all.
    int height() const
    {
        int total = 2 * rowPadding + lineSpacing * (int(lines.size()) - 1);
        for (const Line &line : lines)
            total += line.height;
        return total;
    }

    void paint(QPainter &painter, const QRect &rect) const
    {
        QRect text = rect.adjusted(sideMargin, rowPadding, -sideMargin, -rowPadding);
        if (symbol) {
            // Beside the first line, also of a message that wraps.
            const int firstLine = QFontMetrics(*lines.front().font).height();
            paintSymbol(painter, {text.left(), text.top(), symbolWidth, firstLine}, symbol, symbolTint);
            text.setLeft(text.left() + symbolWidth + symbolGap);
        }
        for (const Line &line : lines) {
            const QRect area(text.left(), text.top(), text.width(), line.height);
            painter.setFont(*line.font);
            painter.setPen(line.tint);
            if (line.wraps)
                painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.text);
            else
                painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 painter.fontMetrics().elidedText(line.text, line.elision, area.width()));
            // `QRect::bottom()` is the last row of pixels inside the area, hence the 1 before the
            // gap. Without it, each line would creep up by a pixel against the measured height.
            text.setTop(area.bottom() + 1 + lineSpacing);
        }
    }

private:
    void add(Line line) { lines.push_back(std::move(line)); }
};

// Draws rows straight from the model's records instead of through item roles. It keeps references
// to the model and the list, so both must be there for as long as rows are measured or painted.
class CleanEntryDelegate : public QStyledItemDelegate
{
public:
    CleanEntryDelegate(const CleanEntryModel &model, QListView &list)
        : QStyledItemDelegate(&list), m_model(model), m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // The height is worked out for the viewport's present width. A width of 0 keeps long paths
        // from making the list wider than its viewport.
        return {0, RowLayout(m_model.at(index), m_list.viewport()->width(), m_fonts).height()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        // Both flags must be set, so the outline appears for focus moved by the keyboard and not
        // after a mere click.
        const bool showsFocus =
            option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
        if (option.state.testFlag(QStyle::State_Selected) || showsFocus)
            paintRounded(*painter, option.rect.adjusted(4, 1, -4, -1), 6,
                         option.state.testFlag(QStyle::State_Selected) ? color(Surface::selection)
                                                                       : QColor(Qt::transparent),
                         showsFocus ? color(Tone::accent, 0.6) : QColor());
        RowLayout(m_model.at(index), option.rect.width(), m_fonts).paint(*painter, option.rect);
        painter->restore();
    }

private:
    const CleanEntryModel &m_model;
    const QListView &m_list;
    const RowFonts m_fonts;
};

} // namespace

QString CleanEntryRow::lines() const
{
    // Headings and errors consist of their text alone; `entryResult` has meaning only for an
    // entry.
    if (kind != entry)
        return text;
    QStringList lines{fileName(entryResult.url), toText(entryResult.url), lookOf(entryResult.status).text};
    if (!entryResult.status.reason.isEmpty())
        lines << entryResult.status.reason;
    return lines.join('\n');
}

QVariant CleanEntryModel::data(const QModelIndex &index, int role) const
{
    const CleanEntryRow &row = at(index);
    if (role == Qt::DisplayRole)
        return row.lines();
    // The painted path may be cut in the middle, so the tooltip gives it in full.
    if (role == Qt::ToolTipRole && row.kind == CleanEntryRow::entry)
        return plainToolTip(toText(row.entryResult.url));
    return {};
}

Qt::ItemFlags CleanEntryModel::flags(const QModelIndex &index) const
{
    // Without flags the heading can be neither selected nor focused, which also keeps it out of
    // what is copied.
    return index.isValid() && at(index).kind == CleanEntryRow::heading ? Qt::NoItemFlags
                                                                       : RowsModel::flags(index);
}

CleanEntryList::CleanEntryList(const CleanCardResult &result) : m_model(new CleanEntryModel(this))
{
    std::vector<CleanEntryRow> rows;
    for (const CleanItemResult &entry : result.items)
        rows.push_back({CleanEntryRow::entry, entry});
    // The heading appears only when there are errors to put below it.
    if (!result.operationErrors.isEmpty())
        rows.push_back({.kind = CleanEntryRow::heading, .text = "Weitere Fehler"});
    for (const QString &error : result.operationErrors)
        rows.push_back({.kind = CleanEntryRow::error, .text = error});
    m_model->setRows(std::move(rows));

    setAccessibleName("Einträge");
    setModel(m_model);
    // The view does not take ownership of a delegate. This one belongs to the list because its
    // constructor passes the list on as parent.
    setItemDelegate(new CleanEntryDelegate(*m_model, *this));
    setFrameShape(NoFrame);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(Adjust);
    viewport()->setAutoFillBackground(false);
}

void CleanEntryList::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Copy))
        return QListView::keyPressEvent(event);
    // The selection model promises no order, so the indexes are sorted to copy rows as they appear
    // on screen.
    QModelIndexList selected = selectionModel()->selectedIndexes();
    std::ranges::sort(selected, {}, &QModelIndex::row);
    QStringList texts;
    for (const QModelIndex &index : selected)
        texts << m_model->at(index).lines();
    // A blank line parts the rows, as one entry already spans several lines. With nothing selected
    // the clipboard keeps what it holds.
    if (!texts.isEmpty())
        QApplication::clipboard()->setText(texts.join("\n\n"));
}

void CleanEntryList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Messages wrap, so a row's height follows the width.
    scheduleDelayedItemsLayout();
}

} // namespace brumelo
