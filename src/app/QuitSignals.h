#pragma once

namespace manna {

// SIGTERM and SIGINT ask the game to quit the way closing its window does: the main loop (and
// a headless run, between commands and frames) ends, and the App shuts down in order,
// flushing the store. The handler only records the signal, which is all a handler may safely
// do; a second signal of the same kind ends the process at once, for a shutdown that hangs.
class QuitSignals {
public:
    // Installs the handlers (once per process is enough; again is harmless).
    static void Install();
    // The signal that asked to quit, 0 while none has.
    static int Received();
    // The exit status of a process that quit on a signal: 128 + its number (0 when none).
    static int ExitStatus();
    // Forgets a received signal (tests).
    static void Reset();
};

}  // namespace manna
