#pragma once

namespace tumble {

/// Ctrl+C and SIGTERM for a run: the first asks the frame loop to end and interrupts a system call the
/// run is blocked in (no automatic restart); if the run has not ended `kGraceSeconds` later, or a second
/// signal comes, the process ends at once with 128 + the signal.
inline constexpr unsigned kGraceSeconds = 3;

/// Installs the handlers for SIGINT and SIGTERM (and the grace timer's SIGALRM); false when one failed.
bool InstallInterruptHandlers();
/// The signal that asked the run to end, or 0.
int InterruptSignal();

}  // namespace tumble
