#pragma once

#include "base/Task.h"

#include <QVariantList>

namespace brumelo {

struct DiskFormatterReply
{
    enum Outcome { answered, notAuthorized, unreachable };

    Outcome outcome = unreachable;
    /// What the method returned. An absent text is an empty one.
    QVariantList values;
    /// Why the service could not be reached.
    QString reason;
};

/// Calls a method of the privileged disk formatter, which the system starts on demand and which may
/// have the user asked for an administrator's password. Waits without a time limit.
Task<DiskFormatterReply> callDiskFormatter(QString method, QVariantList arguments);

} // namespace brumelo
