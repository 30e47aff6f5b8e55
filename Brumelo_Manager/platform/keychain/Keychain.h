#pragma once

#include "base/Task.h"

#include <optional>

namespace brumelo {

class KeychainError : public Error
{
public:
    using Error::Error;
};

struct KeychainItem
{
    QString service;
    QString account;
};

/// The user's secrets, in the Secret Service. Never falls back to a file. Any call may wait for the
/// user to unlock the keyring, and throws `KeychainError`.
namespace keychain {

/// Nothing when there is no such item, or no keychain at all.
Task<std::optional<QString>> read(KeychainItem item);
Task<> write(KeychainItem item, QString secret);

/// A missing item, or a missing keychain, counts as success.
Task<> remove(KeychainItem item);

} // namespace keychain

} // namespace brumelo
