#pragma once

namespace brumelo::test {

/// Starts a session bus of the test's own, which starts no services by itself. Call it first: Qt
/// connects once per process, and CTest gives every test its own. The bus lives as long as the
/// process, since GLib ends a process that loses its bus.
void startSessionBus();

} // namespace brumelo::test
