#pragma once

#include <QStringList>

#include <sys/types.h>

namespace brumelo::formatter {

/// Who sent a request, according to the bus. Nothing is ever authorised by this.
struct Caller
{
    uid_t user;
    pid_t process;
};

/// Runs a program with the caller's rights and as part of the caller's login; tells whether it succeeded.
bool runAs(const Caller &caller, const QString &program, const QStringList &arguments);

} // namespace brumelo::formatter
