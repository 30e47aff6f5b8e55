/*
 * Puts the sender of a request to polkit as a question and reads the verdict from the reply. The
 * question returns at once as a pending call, and the message that completes it is what
 * isTrustedClient expects.
 */
#include "Authorization.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>

#include <climits>

namespace brumelo::formatter {

using Details = QMap<QString, QString>;

QDBusPendingCall checkAuthorization(const QDBusMessage &request)
{
    // Qt can only marshal the map of details below once its type is registered.
    qDBusRegisterMetaType<Details>();

    QDBusArgument subject;
    subject.beginStructure();
    subject << QString("system-bus-name") << QVariantMap{{"name", request.service()}};
    subject.endStructure();

    constexpr uint allowUserInteraction = 1;
    const QString noCancellation;
    auto check =
        QDBusMessage::createMethodCall("org.freedesktop.PolicyKit1", "/org/freedesktop/PolicyKit1/Authority",
                                       "org.freedesktop.PolicyKit1.Authority", "CheckAuthorization");
    check << QVariant::fromValue(subject) << BRUMELO_POLKIT_ACTION << QVariant::fromValue(Details())
          << allowUserInteraction << noCancellation;
    // The user may take any time over the password.
    return QDBusConnection::systemBus().asyncCall(check, INT_MAX);
}

bool isTrustedClient(const QDBusMessage &answer)
{
    // An error or a reply of another shape counts as a no. The signature also guarantees that
    // first() has an argument to read.
    if (answer.type() != QDBusMessage::ReplyMessage || answer.signature() != "(bba{ss})")
        return false;
    const auto result = answer.arguments().first().value<QDBusArgument>();
    bool isAuthorized = false;
    result.beginStructure();
    // Only the first boolean is the verdict. The second, which says that the user would still have
    // to prove who they are, is left unread and so never becomes a yes.
    result >> isAuthorized;
    return isAuthorized;
}

} // namespace brumelo::formatter
