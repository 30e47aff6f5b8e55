#pragma once

#include <sys/types.h>

namespace brumelo::test {

/// `fork`, once no other thread of this process can be in the middle of anything: the pool's have ended,
/// and Qt's thread for D-Bus waits in its event loop until the fork is done. The child has only the
/// forking thread, and a lock that another one held at the fork would stay held in it for ever: GLib's
/// allocator, for one, which the child's first new thread needs. Gives the child's ID, or 0 in the child.
/// Throws where it cannot fork, or where a thread that it cannot hold still runs.
pid_t forkQuietly();

} // namespace brumelo::test
