#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace brumelo {

/// A failure of the host's smart-card service or of a reader.
class SmartCardError : public Error
{
public:
    using Error::Error;
};

/// Sole access to the card on a reader, for as long as this object lives.
class SmartCardSession
{
public:
    virtual ~SmartCardSession() = default;

    /// The card's answer to reset, which tells its type.
    virtual QByteArray atr() const = 0;

    /// Sends one command and gives the whole response, status word included.
    virtual QByteArray transmit(const QByteArray &command) = 0;
};

/// The smart-card readers. Everything here blocks and may be called on any thread.
class SmartCardService
{
public:
    virtual ~SmartCardService() = default;

    /// Empty when the host's service does not run.
    virtual QStringList readerNames() = 0;

    /// Null when there is no service, no such reader, or no card on it.
    virtual std::unique_ptr<SmartCardSession> beginSession(const QString &readerName) = 0;
};

/// The readers of this computer.
std::shared_ptr<SmartCardService> hostSmartCards();

} // namespace brumelo
