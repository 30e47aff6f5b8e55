/*
 * Holds one descriptor number, or -1 for none, and closes it once: a move takes the number through
 * `release`, which leaves -1 behind.
 */
#pragma once

#include <utility>

#include <unistd.h>

namespace brumelo {

/// Owns a file descriptor.
class Descriptor
{
public:
    explicit Descriptor(int value = -1) : m_value(value) {}
    Descriptor(Descriptor &&other) noexcept : m_value(other.release()) {}

    // After the swap the parameter holds the old descriptor and closes it as it is destroyed.
    Descriptor &operator=(Descriptor other) noexcept
    {
        std::swap(m_value, other.m_value);
        return *this;
    }

    ~Descriptor()
    {
        if (isOpen())
            ::close(m_value);
    }

    int get() const { return m_value; }
    bool isOpen() const { return m_value >= 0; }
    int release() { return std::exchange(m_value, -1); }

private:
    int m_value;
};

} // namespace brumelo
