#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace brumelo {

/// The base of everything we throw. Its message is German and meant for the user.
class Error : public std::exception
{
public:
    explicit Error(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

/// The base of a component's error type: one case of the enumeration `Case`, with its text.
template <typename Case>
class CasedError : public Error
{
public:
    CasedError(Case errorCase, QString message) : Error(std::move(message)), m_case(errorCase) {}

    Case errorCase() const { return m_case; }

private:
    Case m_case;
};

/// Work ended early because it was asked to, or because what it waited for went away.
class Cancelled : public Error
{
public:
    Cancelled();
};

/// The text to show for any exception.
QString messageOf(const std::exception &error);

/// Receives the errors of tasks that nobody awaits. Without a handler they are logged.
void setUnhandledErrorHandler(std::function<void(const QString &message)> handler);
void reportUnhandledError(const QString &message);

} // namespace brumelo
