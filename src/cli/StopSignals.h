#pragma once

namespace quorlin {

// SIGINT and SIGTERM (Ctrl+C, kill, a service manager stopping a job) ask the running command to
// stop at its next safe point, as the window's Cancel button does, instead of ending the process
// between a file's bytes and its name. A second signal of the same kind ends the process at once.
void CatchStopSignals();

// The signal that asked the command to stop, or 0 when none came.
int StopSignal();

// The exit status of a command stopped by that signal: 130 for SIGINT, 143 for SIGTERM, as a shell
// reports a process that the signal ended.
int StoppedExitStatus(int signal);

// What a command says when a stop signal came while it read the stored settings, before it had
// begun its work.
inline constexpr const char* kStoppedReadingSettings =
    "Stopped while the stored settings were read: nothing was written.";

}  // namespace quorlin
