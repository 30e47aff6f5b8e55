#pragma once

#include "base/Error.h"

namespace brumelo {

enum class SerialErrorCase { open, io, invalid, configure, disconnected };

/// A failure of the link to the box, or a value that the box would not accept.
class SerialError : public CasedError<SerialErrorCase>
{
public:
    static SerialError open(const QString &port, const QString &reason);
    static SerialError io(const QString &reason);
    static SerialError invalid(const QString &message);
    static SerialError configure();
    static SerialError disconnected();

private:
    using CasedError::CasedError;
};

} // namespace brumelo
