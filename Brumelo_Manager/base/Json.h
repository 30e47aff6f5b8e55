#pragma once

#include "base/Error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace brumelo {

class JsonError : public Error
{
public:
    using Error::Error;
};

enum class JsonStyle { compact, pretty };

/// The form of our stored files: keys sorted, "/" escaped, no final line feed; when pretty, indented
/// by two blanks with " : " after each key.
QByteArray writeJson(const QJsonValue &value, JsonStyle style);

/// Dates are stored as seconds since 2001-01-01 00:00 UTC.
double toJsonDate(const QDateTime &date);

/// Reads JSON strictly: a missing or wrongly typed value throws a `JsonError` that names it.
///
///     const Json profile = Json::parse(bytes);
///     name = profile["name"].text();
///     volume = profile["boundVolumeUUID"].optional(&Json::text);
class Json
{
public:
    explicit Json(QJsonValue value, QString name = {}) : m_value(std::move(value)), m_name(std::move(name)) {}

    static Json parse(const QByteArray &bytes);

    /// A member of this object. One that is missing fails only when it is read.
    Json operator[](const QString &key) const;
    QStringList keys() const;
    std::vector<Json> elements() const;

    QString text() const;
    bool boolean() const;
    double number() const;
    qint64 integer() const;
    QUuid uuid() const;
    QDateTime date() const;

    /// Missing or null.
    bool isAbsent() const { return m_value.isUndefined() || m_value.isNull(); }
    const QJsonValue &value() const { return m_value; }

    /// Nothing when the value is absent, else what `read` makes of it.
    template <typename Read, typename T = std::invoke_result_t<Read, const Json &>>
    std::optional<T> optional(Read read) const
    {
        return isAbsent() ? std::nullopt : std::optional<T>(std::invoke(read, *this));
    }

    /// What `read` makes of each element of this array.
    template <typename Read, typename T = std::invoke_result_t<Read, const Json &>>
    std::vector<T> list(Read read) const
    {
        std::vector<T> values;
        for (const Json &element : elements())
            values.push_back(std::invoke(read, element));
        return values;
    }

private:
    void require(bool isAsExpected) const;

    QJsonValue m_value;
    QString m_name;
};

} // namespace brumelo
