#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QString>

#include <ostream>

#include <gmock/gmock.h>

inline void PrintTo(const QString &text, std::ostream *stream)
{
    *stream << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *stream)
{
    *stream << testing::PrintToString(bytes.left(400).toStdString()) << " (" << bytes.size() << " bytes)";
}

namespace brumelo::test {

/// The message of the `E` that `action` throws; "(no error)" when it throws nothing.
template <typename E = Error>
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const E &error) {
        return error.message();
    }
    return "(no error)";
}

/// `testing::HasSubstr` for a QString.
MATCHER_P(HasText, part, "contains " + testing::PrintToString(QString(part)))
{
    return arg.contains(part);
}

} // namespace brumelo::test
