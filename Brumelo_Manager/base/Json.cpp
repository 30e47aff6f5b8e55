#include "base/Json.h"

#include "base/Text.h"
#include "base/Uuid.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace brumelo {

namespace {

constexpr double secondsFrom1970To2001 = 978'307'200;

class Writer
{
public:
    explicit Writer(JsonStyle style) : m_isPretty(style == JsonStyle::pretty) {}

    const QByteArray &bytes() const { return m_bytes; }

    void write(const QJsonValue &value)
    {
        if (value.isObject())
            writeObject(value.toObject());
        else if (value.isArray())
            writeArray(value.toArray());
        else if (value.isString())
            writeText(value.toString());
        else if (value.isDouble())
            writeNumber(value);
        else if (value.isBool())
            m_bytes += value.toBool() ? "true" : "false";
        else
            m_bytes += "null";
    }

private:
    // QJsonObject keeps its keys sorted.
    void writeObject(const QJsonObject &object)
    {
        auto member = object.begin();
        writeItems("{}", object.size(), [&](qsizetype) {
            writeText(member.key());
            m_bytes += m_isPretty ? " : " : ":";
            write(*member++);
        });
    }

    void writeArray(const QJsonArray &array)
    {
        writeItems("[]", array.size(), [&](qsizetype index) { write(array[index]); });
    }

    void writeItems(const char *brackets, qsizetype count, const std::function<void(qsizetype)> &writeItem)
    {
        m_bytes += brackets[0];
        ++m_depth;
        for (qsizetype index = 0; index < count; ++index) {
            if (index > 0)
                m_bytes += ',';
            startLine();
            writeItem(index);
        }
        --m_depth;
        if (count > 0)
            startLine();
        m_bytes += brackets[1];
    }

    void writeNumber(const QJsonValue &value)
    {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            throw JsonError("Die Daten enthalten eine ungültige Zahl.");
        if (const qint64 whole = value.toInteger(); static_cast<double>(whole) == number)
            m_bytes += QByteArray::number(whole);
        else
            m_bytes += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }

    void writeText(const QString &text)
    {
        static constexpr std::string_view special = "\"\\/\b\f\n\r\t";
        static constexpr std::string_view escapes = "\"\\/bfnrt";
        m_bytes += '"';
        for (const char byte : text.toUtf8()) {
            if (const auto index = special.find(byte); index != special.npos)
                m_bytes.append('\\').append(escapes[index]);
            else if (static_cast<unsigned char>(byte) < 0x20)
                m_bytes += "\\u" + QByteArray::number(byte, 16).rightJustified(4, '0');
            else
                m_bytes += byte;
        }
        m_bytes += '"';
    }

    void startLine()
    {
        if (m_isPretty)
            m_bytes.append('\n').append(2 * m_depth, ' ');
    }

    QByteArray m_bytes;
    bool m_isPretty;
    qsizetype m_depth = 0;
};

} // namespace

QByteArray writeJson(const QJsonValue &value, JsonStyle style)
{
    Writer writer(style);
    writer.write(value);
    return writer.bytes();
}

double toJsonDate(const QDateTime &date)
{
    return (static_cast<double>(date.toMSecsSinceEpoch()) - secondsFrom1970To2001 * 1000) / 1000;
}

Json Json::parse(const QByteArray &bytes)
{
    const auto document = QJsonDocument::fromJson(bytes);
    if (document.isNull())
        throw JsonError("Die Daten konnten nicht gelesen werden, da sie kein gültiges JSON sind.");
    return Json(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

Json Json::operator[](const QString &key) const
{
    require(m_value.isObject());
    return Json(m_value[key], key);
}

QStringList Json::keys() const
{
    require(m_value.isObject());
    return m_value.toObject().keys();
}

std::vector<Json> Json::elements() const
{
    require(m_value.isArray());
    const QJsonArray array = m_value.toArray();
    std::vector<Json> elements;
    elements.reserve(array.size());
    for (const QJsonValue &element : array)
        elements.emplace_back(element, m_name);
    return elements;
}

QString Json::text() const
{
    require(m_value.isString());
    return m_value.toString();
}

bool Json::boolean() const
{
    require(m_value.isBool());
    return m_value.toBool();
}

double Json::number() const
{
    require(m_value.isDouble());
    return m_value.toDouble();
}

qint64 Json::integer() const
{
    const qint64 whole = m_value.toInteger();
    require(static_cast<double>(whole) == number());
    return whole;
}

QUuid Json::uuid() const
{
    const auto uuid = parseUuid(text());
    require(uuid.has_value());
    return *uuid;
}

QDateTime Json::date() const
{
    const double milliseconds = (number() + secondsFrom1970To2001) * 1000;
    require(std::abs(milliseconds) < 1e17);
    return QDateTime::fromMSecsSinceEpoch(std::llround(milliseconds));
}

void Json::require(bool isAsExpected) const
{
    if (isAsExpected)
        return;
    if (m_name.isEmpty())
        throw JsonError("Die Daten konnten nicht gelesen werden, da sie nicht das richtige Format haben.");
    if (isAbsent())
        throw JsonError(formatted("Die Daten konnten nicht gelesen werden, da „%1“ fehlt.", m_name));
    throw JsonError(
        formatted("Die Daten konnten nicht gelesen werden, da „%1“ nicht das richtige Format hat.", m_name));
}

} // namespace brumelo
