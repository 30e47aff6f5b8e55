/*
 * Explains why two names that look the same are not equal. Only names that differ as stored but
 * agree in NFC get a note. Both are then split into grapheme clusters, and each cluster that
 * differs is spelled out as the code points of the first name.
 */
#include "base/Spelling.h"

#include "base/Text.h"

#include <QTextBoundaryFinder>

namespace brumelo {

namespace {

/// The characters that a reader sees.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder gives -1 once it is past the last boundary, which ends the loop. An empty text
    // gives an empty list.
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0;
         start = end, end = finder.toNextBoundary())
        characters << text.sliced(start, end - start);
    return characters;
}

} // namespace

QString codePointText(char32_t codePoint)
{
    // Four digits are the least, not the most: 0x308 gives "U+0308", while 0x1F600 keeps all five.
    return "U+" + QString::number(codePoint, 16).toUpper().rightJustified(4, '0');
}

QString spellingNote(const QString &name, const QString &other)
{
    if (name == other || composed(name) != composed(other))
        return {};
    const QStringList characters = charactersOf(name);
    const QStringList others = charactersOf(other);
    QStringList notes;
    for (qsizetype i = 0; i < std::min(characters.size(), others.size()); ++i) {
        if (characters[i] == others[i])
            continue;
        QStringList codePoints;
        for (const char32_t codePoint : characters[i].toUcs4())
            codePoints << codePointText(codePoint);
        notes << formatted("%1 als %2", composed(characters[i]), codePoints.join(' '));
    }
    return notes.isEmpty() ? QString() : " (" + notes.join(", ") + ')';
}

} // namespace brumelo
