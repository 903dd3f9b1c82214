#pragma once
// The two ways the game writes a file beside its stores (the window state,
// pictures, the notification plan, the analytics lines), so that a crash
// never leaves half a file and nothing planted in the data folder redirects
// a write:
//
// - WholeFile: the content goes to "<name>.tmp", created fresh with
//   O_CREAT | O_EXCL | O_NOFOLLOW (so a link planted under that name is never
//   followed), synced to disk, then renamed over the file and the folder
//   synced. A reader sees the old file or the new one, never a mix.
// - OpenAppend: an append-only log, opened with O_APPEND | O_NOFOLLOW; each
//   write() of a whole line lands at the end even with another writer.
//
// A symbolic link, folder, FIFO or device where the file should be is
// refused: nothing is written through it. Every failure is logged here, one
// line naming the path, and reported by the return value; callers need not
// log again. A write stopped by the file-size limit (ulimit -f; the game
// ignores SIGXFSZ, see StopSignal) says so in that line.
// Any thread, but one writer per path.

#include <string>
#include <string_view>

namespace kav {

struct SafeWrite {
    /// Files beside the stores are the player's own: owner only.
    static constexpr unsigned DEFAULT_MODE = 0600;

    /// Replaces the file at `path` with `bytes` in one step (see above). The
    /// folder must exist. true when the new content is on disk under `path`.
    static bool WholeFile(const std::string& path, std::string_view bytes, unsigned mode = DEFAULT_MODE);

    /// Opens (creating when missing) the file at `path` for appending; the
    /// descriptor is the caller's to close. -1 (logged) when it cannot, or
    /// when something other than a regular file is there.
    static int OpenAppend(const std::string& path, unsigned mode = DEFAULT_MODE);

    /// Writes all of `bytes` to `fd`, going on after interruptions. false when
    /// the write failed; `problem` then says why (see WriteErrorText).
    static bool WriteAll(int fd, std::string_view bytes, std::string& problem);

    /// The reason for a failed write with this errno, for the log: the
    /// system's text, and for EFBIG that the file-size limit was reached.
    static std::string WriteErrorText(int error);
};

}  // namespace kav
