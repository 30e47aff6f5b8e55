#include "platform/host/UserDefaults.h"

#include "platform/files/Files.h"
#include "platform/host/Locations.h"

#include <QSettings>

namespace brumelo::userDefaults {

namespace {

QSettings open()
{
    return QSettings(toText(userDefaultsFile()), QSettings::IniFormat);
}

bool store(const char *key, const QVariant &value)
{
    QSettings settings = open();
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

} // namespace

QVariant value(const char *key)
{
    return open().value(key);
}

void setValue(const char *key, const QVariant &newValue)
{
    const Path folder = userDefaultsFile().parent_path();
    createDirectories(folder);
    // QSettings keeps a change that it could not write, and would go on answering with it.
    const QVariant previous = value(key);
    if (!store(key, newValue)) {
        store(key, previous);
        throw FileError(FileError::write, userDefaultsFile(), isWritable(folder) ? EIO : EACCES);
    }
    try {
        flushDirectory(folder);
    } catch (const FileError &) {
        // The caller now undoes what depends on the value, such as a moved store, so it must go too.
        store(key, previous);
        throw;
    }
}

void rememberValue(const char *key, const QVariant &value)
{
    store(key, value);
}

} // namespace brumelo::userDefaults
