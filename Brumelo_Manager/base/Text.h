#pragma once

#include "base/Path.h"

#include <QString>

#include <concepts>
#include <optional>

namespace brumelo {

/// Fills %1, %2, … in one pass, so that a "%1" inside a name stays as it is:
///
///     formatted("%1 Titel nach „%2“ verschoben", count, name)
template <typename... Values>
QString formatted(const QString &pattern, const Values &...values)
{
    const auto text = []<typename Value>(const Value &value) -> QString {
        if constexpr (std::integral<Value>)
            return QString::number(value);
        else if constexpr (std::same_as<Value, Path>)
            return toText(value);
        else
            return value;
    };
    return pattern.arg(text(values)...);
}

/// Without blanks and tabs at both ends; line breaks stay. `QString::trimmed` removes those too.
QString trimmedSpaces(const QString &text);
bool isBlank(const QString &text);

/// In NFC.
QString composed(const QString &text);

/// A name as a card's file system keeps it: without the dots at its end.
QString withoutFinalDots(const QString &name);

/// Equal for two names that a card's file system takes as the same: in NFC, without case, and without
/// the dots at the end. Each part of a path is folded so.
QString foldedName(const QString &name);

/// These count and cut what a reader sees as characters (grapheme clusters).
qsizetype characterCount(const QString &text);
QString firstCharacters(const QString &text, qsizetype count);
QString lastCharacters(const QString &text, qsizetype count);

/// The order of a file manager: German, ignoring case, numbers by value. Gives -1, 0 or 1.
int naturalCompare(const QString &left, const QString &right);
bool naturalLess(const QString &left, const QString &right);

/// An optional sign and ASCII digits, and nothing else, not even blanks.
std::optional<qint64> parseInteger(QStringView text);

/// A finite number with a decimal point, and nothing else.
std::optional<double> parseDecimal(QStringView text);

/// "07" for (7, 2).
QString zeroPadded(qint64 number, int width);

/// With a decimal point under every locale, for tools and files.
QString decimalText(double number, int fractionDigits);

enum class ByteUnit { bytes, kilobytes, megabytes, gigabytes, terabytes };

/// Any number can reach a time text, but not every number fits an integer: this one is 0 for what is
/// not a length, and at most 1e12 seconds.
double displayableLength(double seconds);

/// A length for the user, to the nearest second: "2:05", "1:02:05". Anything that is not a
/// length gives "0:00".
QString formatDuration(double seconds);

/// A running clock: whole minutes, at least `minuteDigits` of them, and seconds, the fraction cut
/// off and no hours: "62:05". Anything that is not a length gives zero.
QString clockText(double seconds, int minuteDigits);

/// A size for the user, in decimal units from `smallestUnit` up: "31,9 GB".
QString formatByteCount(qint64 bytes, ByteUnit smallestUnit = ByteUnit::bytes);

} // namespace brumelo
