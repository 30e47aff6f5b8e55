#pragma once

#include "Caller.h"

#include <QDBusContext>
#include <QObject>

#include <functional>

namespace brumelo::formatter {

/// The two methods on the system bus. Each request is authorised by polkit and answered exactly once:
/// with a D-Bus error when the caller is not trusted, otherwise with the values declared here, in
/// which an absent text is empty.
///
/// Requests wait for their authorisation side by side, but are carried out one at a time, so that two
/// never work on the same disk.
class DiskFormatterService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.vorlix.brumelo.BrumeloDiskFormatterXPC")

public slots:
    // The results are declared for introspection; the answer is sent later.
    bool formatVolumeAtPath(const QString &volumePath, const QString &expectedVolumeUUID, QString &mountPath,
                            QString &volumeUUID, QString &errorText);
    bool removeProtectedSystemDirectoryAtVolumePath(const QString &volumePath,
                                                    const QString &expectedVolumeUUID,
                                                    const QString &directoryName, QString &errorText);

private:
    void answerIfTrusted(const std::function<QVariantList(const Caller &)> &operation);
};

} // namespace brumelo::formatter
