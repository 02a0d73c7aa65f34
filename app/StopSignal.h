#pragma once
// SIGINT and SIGTERM ask the run to stop after the current frame, so the store is committed
// and the process exits 0. A second signal of the same kind ends the process at once.

namespace app {

void InstallStopHandlers();
// The signal that asked the run to stop, or 0.
int StopRequested();
const char* SignalName(int signal);

}  // namespace app
