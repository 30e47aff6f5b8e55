#pragma once

#include <QDBusMessage>
#include <QDBusPendingCall>

namespace brumelo::formatter {

/// Asks polkit whether the sender of `request` may use this service. The sender is named by its bus
/// name, which unlike a process id is never given to anybody else.
QDBusPendingCall checkAuthorization(const QDBusMessage &request);

/// Whether polkit's answer to that is a yes.
bool isTrustedClient(const QDBusMessage &answer);

} // namespace brumelo::formatter
