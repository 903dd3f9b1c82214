#pragma once
// Being asked to stop from outside: SIGTERM, SIGINT (Ctrl-C) and SIGHUP (the
// terminal went away) set a flag instead of ending the process, and the loop
// that runs the game or the simulation polls it once a frame, leaves its loop
// and shuts down the usual way: the final save, the report, temporary folders
// removed. Further signals change nothing (a shutdown that hangs is ended with
// SIGKILL).
//
// SIGXFSZ is ignored, so a file that reaches the file-size limit (ulimit -f)
// fails its write (EFBIG, logged by the writer) instead of killing the game.
//
// Only a program with such a loop installs the handlers (the game, the sim);
// a short tool keeps the default actions and only ignores SIGXFSZ. Install
// once at start from the main thread, before other threads exist (they
// inherit the dispositions). Requested() may be called from anywhere.

namespace kav {

struct StopSignal {
    /// Installs the handlers and ignores SIGXFSZ. Idempotent.
    static void Install();
    /// Only ignores SIGXFSZ (for tools without a loop to poll).
    static void IgnoreFileSizeLimit();
    /// The signal number that asked to stop, 0 while none has.
    static int Requested();
    /// The exit status for a stop that signal `signal` asked for: 128 plus
    /// its number, as a shell reports a process it ended, so a script can
    /// tell an interrupted run from a finished one.
    static int ExitStatusFor(int signal) { return 128 + signal; }
    /// Forgets a request; Install() again to catch the next signal (tests).
    static void Clear();
};

}  // namespace kav
