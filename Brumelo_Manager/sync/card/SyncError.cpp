#include "sync/card/SyncError.h"

#include <QTextBoundaryFinder>

namespace brumelo {

namespace {

/// The characters that a reader sees.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0;
         start = end, end = finder.toNextBoundary())
        characters << text.sliced(start, end - start);
    return characters;
}

/// " (ä als U+0061 U+0308)", for the characters that `name` writes otherwise than `other`, which
/// looks the same.
QString encodingNote(const QString &name, const QString &other)
{
    const QStringList characters = charactersOf(name);
    const QStringList others = charactersOf(other);
    QStringList notes;
    for (qsizetype i = 0; i < std::min(characters.size(), others.size()); ++i) {
        if (characters[i] == others[i])
            continue;
        QStringList codePoints;
        for (const char32_t codePoint : characters[i].toUcs4())
            codePoints << "U+" + QString::number(codePoint, 16).toUpper().rightJustified(4, '0');
        notes << formatted("%1 als %2", composed(characters[i]), codePoints.join(' '));
    }
    return notes.isEmpty() ? QString() : " (" + notes.join(", ") + ')';
}

} // namespace

SyncError SyncError::ambiguousNames(const QString &first, const QString &second)
{
    const bool looksAlike = first != second && composed(first) == composed(second);
    return SyncError(formatted(
        "„%1“%2 und „%3“%4 unterscheiden sich nur in der Schreibweise und können nicht sicher synchronisiert werden. Bitte benenne einen der beiden Einträge um.",
        first, looksAlike ? encodingNote(first, second) : QString(), second,
        looksAlike ? encodingNote(second, first) : QString()));
}

} // namespace brumelo
