/*
 * Trims, folds, cuts, compares, parses and formats text. Folding a name builds on the NFC form and
 * on the same dot rule as withoutFinalDots, but applies that rule to each part of a path. Both
 * time texts pass through displayableLength before they become integers. The functions keep no
 * state apart from one collator per thread.
 */
#include "base/Text.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>

namespace brumelo {

QString trimmedSpaces(const QString &text)
{
    // Separator_Space takes in the no-break space too. A line break is a control character and
    // does not match.
    const auto isSpace = [](QChar c) { return c == '\t' || c.category() == QChar::Separator_Space; };
    QStringView rest = text;
    while (!rest.isEmpty() && isSpace(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isSpace(rest.back()))
        rest.chop(1);
    return rest.toString();
}

bool isBlank(const QString &text)
{
    return QStringView(text).trimmed().isEmpty();
}

QString composed(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

namespace {

// FAT keeps "Ende." as "Ende" and finds it by either name. A name of dots alone it refuses; that
// stays as it is, so that its write fails as it would.
qsizetype lengthWithoutFinalDots(QStringView name)
{
    qsizetype kept = name.size();
    while (kept > 0 && name[kept - 1] == u'.')
        --kept;
    return kept > 0 ? kept : name.size();
}

} // namespace

QString withoutFinalDots(const QString &name)
{
    return name.first(lengthWithoutFinalDots(name));
}

QString foldedName(const QString &name)
{
    QString folded = composed(name).toCaseFolded();
    // Works from the last part to the first, so that a removal never shifts the parts still to
    // come. "a./b.." has its last part at 3 and becomes "a./b"; then end is 2, the first part
    // starts at 0, and the result is "a/b".
    for (qsizetype end = folded.size(); end > 0;) {
        const qsizetype start = folded.lastIndexOf(u'/', end - 1) + 1;
        const qsizetype kept = start + lengthWithoutFinalDots(QStringView(folded).sliced(start, end - start));
        folded.remove(kept, end - kept);
        end = start - 1;
    }
    return folded;
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString firstCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Stops at the end of the text, so a count that is too large gives the whole text, and zero or
    // less gives an empty one.
    for (; count > 0 && finder.position() < text.size(); --count)
        finder.toNextBoundary();
    return text.left(finder.position());
}

QString lastCharacters(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    for (; count > 0 && finder.position() > 0; --count)
        finder.toPreviousBoundary();
    return text.mid(finder.position());
}

int naturalCompare(const QString &left, const QString &right)
{
    // Numeric mode has no effect in the C locale, so the locale is named.
    thread_local const QCollator collator = [] {
        QCollator german{QLocale(QLocale::German)};
        german.setNumericMode(true);
        german.setCaseSensitivity(Qt::CaseInsensitive);
        return german;
    }();
    // QCollator promises only the sign of its result, so the clamp makes it -1, 0 or 1. By numeric
    // mode "Track 2" comes before "Track 10".
    return std::clamp(collator.compare(left, right), -1, 1);
}

bool naturalLess(const QString &left, const QString &right)
{
    return naturalCompare(left, right) < 0;
}

std::optional<qint64> parseInteger(QStringView text)
{
    const QStringView digits = text.startsWith('+') || text.startsWith('-') ? text.sliced(1) : text;
    // toLongLong would skip blanks around the number, so the characters are checked first. An
    // empty text or a lone sign passes this check, and then fails in the conversion, as does a
    // number beyond 64 bits.
    if (!std::ranges::all_of(digits, [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

std::optional<double> parseDecimal(QStringView text)
{
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number) || text.trimmed().size() != text.size())
        return std::nullopt;
    return number;
}

QString zeroPadded(qint64 number, int width)
{
    return QString("%1").arg(number, width, 10, QChar('0'));
}

QString decimalText(double number, int fractionDigits)
{
    return QString::number(number, 'f', fractionDigits);
}

double displayableLength(double seconds)
{
    // NaN and the infinities become 0 and negative numbers are raised to 0. The upper limit keeps
    // the callers' conversion to qint64 in range.
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e12) : 0;
}

QString formatDuration(double seconds)
{
    // Rounding comes before the split into minutes and seconds, so 59.6 gives "1:00" and not
    // "0:60". 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
    const qint64 whole = std::llround(displayableLength(seconds));
    if (whole < 3600)
        return formatted("%1:%2", whole / 60, zeroPadded(whole % 60, 2));
    return formatted("%1:%2:%3", whole / 3600, zeroPadded(whole / 60 % 60, 2), zeroPadded(whole % 60, 2));
}

QString clockText(double seconds, int minuteDigits)
{
    // The conversion cuts the fraction off, so 59.9 still shows 59 seconds, and the next minute
    // appears only once it is reached.
    const auto whole = qint64(displayableLength(seconds));
    return formatted("%1:%2", zeroPadded(whole / 60, minuteDigits), zeroPadded(whole % 60, 2));
}

QString formatByteCount(qint64 bytes, ByteUnit smallestUnit)
{
    struct Unit
    {
        const char *name;
        int fractionDigits;
    };
    static constexpr std::array<Unit, 5> units{{{"Byte", 0}, {"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}}};

    auto index = static_cast<std::size_t>(smallestUnit);
    const auto rounded = [&] {
        const double precision = std::pow(10, units[index].fractionDigits);
        return std::round(std::max<qint64>(bytes, 0) / std::pow(1000, index) * precision) / precision;
    };
    // The rounded value decides, not the exact one: 999,960,000 bytes are 999.96 MB, which would
    // round to 1000 MB, so the next unit is taken and the text is "1 GB". The last unit has no
    // successor and may exceed 1000.
    while (rounded() >= 1000 && index + 1 < units.size())
        ++index;
    const QLocale german(QLocale::German);
    return german.toString(rounded(), 'f', QLocale::FloatingPointShortest) + ' ' + units[index].name;
}

} // namespace brumelo
