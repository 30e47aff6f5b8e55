/*
 * Settles what becomes of a task's error: whoever takes the result gets it thrown, and one still
 * held when the promise dies is reported, unless it only says that the task was cancelled or lost
 * its owner.
 */
#include "base/Task.h"

#include <algorithm>

namespace brumelo::detail {

PromiseBase::~PromiseBase()
{
    try {
        rethrowError();
    } catch (const OwnerDestroyed &) {
    } catch (const Cancelled &) {
    } catch (const std::exception &error) {
        reportUnhandledError(messageOf(error));
    }
}

void PromiseBase::throwIfOwnerDestroyed() const
{
    if (std::ranges::any_of(m_owners, [](const auto &owner) { return owner.isNull(); }))
        throw OwnerDestroyed();
}

void PromiseBase::rethrowError()
{
    // The exchange empties m_error, so that the destructor does not report an error that was
    // already taken.
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

} // namespace brumelo::detail
