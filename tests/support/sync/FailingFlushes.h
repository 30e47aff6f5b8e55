#pragma once

namespace brumelo::test {

/// While it lives, every flush of a whole volume fails, as it does on a card that has been pulled.
class FailingFlushes
{
public:
    FailingFlushes();
    ~FailingFlushes();
    FailingFlushes(const FailingFlushes &) = delete;
    FailingFlushes &operator=(const FailingFlushes &) = delete;
};

} // namespace brumelo::test
