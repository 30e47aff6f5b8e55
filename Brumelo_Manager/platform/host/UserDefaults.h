#pragma once

#include <QVariant>

#include <optional>

namespace brumelo {

namespace userDefaults {

/// An invalid variant stands for "not set", in all three functions.
QVariant value(const char *key);

/// Stores and flushes. When that fails, the old value stays in force and a `FileError` is thrown.
void setValue(const char *key, const QVariant &value);

/// Stores if it can and never throws.
void rememberValue(const char *key, const QVariant &value);

} // namespace userDefaults

/// One entry of the user defaults, usable from any thread:
///
///     inline const Setting<bool> folderSortAscending{"library.folderSortAscending", true};
template <typename T>
struct Setting
{
    const char *key;
    T fallback = {};

    /// Nothing while the key is absent or holds something of another type.
    std::optional<T> stored() const
    {
        QVariant value = userDefaults::value(key);
        return value.convert(QMetaType::fromType<T>()) ? std::optional(value.value<T>()) : std::nullopt;
    }

    T get() const { return stored().value_or(fallback); }

    /// For a setting that data depends on: a failure to store it is thrown.
    void set(const T &value) const { userDefaults::setValue(key, QVariant::fromValue(value)); }
    void remove() const { userDefaults::setValue(key, {}); }

    /// For a preference: when it cannot be stored, it still holds until the application ends.
    void remember(const T &value) const { userDefaults::rememberValue(key, QVariant::fromValue(value)); }
    void forget() const { userDefaults::rememberValue(key, {}); }
};

} // namespace brumelo
