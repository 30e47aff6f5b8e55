#include "base/Error.h"

#include <QDebug>

namespace brumelo {

namespace {

std::function<void(const QString &)> &unhandledErrorHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

} // namespace

Error::Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}

Cancelled::Cancelled() : Error("Der Vorgang wurde abgebrochen.") {}

QString messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Error *>(&error))
        return own->message();
    return "Unbekannter Fehler: " + QString::fromUtf8(error.what());
}

void setUnhandledErrorHandler(std::function<void(const QString &)> handler)
{
    unhandledErrorHandler() = std::move(handler);
}

void reportUnhandledError(const QString &message)
{
    if (const auto &handler = unhandledErrorHandler())
        handler(message);
    else
        qCritical().noquote() << message;
}

} // namespace brumelo
