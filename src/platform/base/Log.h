#pragma once
// The debug log. Every failure of the game is written here and skipped, never
// shown to the player. Lines are flushed at once for warnings and errors and
// periodically otherwise (see Log::Init).

#include <spdlog/spdlog.h>
#include <string>
#include <string_view>
#include <vector>

namespace kav::Log {

/// Sets up the log: to stderr and, when `file` is not empty, also to that file.
/// `quiet` keeps info lines off stderr (headless runs and tests).
void Init(const std::string& file, bool quiet);
/// Writes what is buffered.
void Flush();
/// Keeps every line logged from now on in memory (tests read them back).
void StartCapture();
/// The lines kept since StartCapture, message text only.
std::vector<std::string> Captured();
/// True when a kept line contains `text`.
bool CapturedContains(const std::string& text);
void StopCapture();

/// Outside input as a log line may show it: in double quotes, control and
/// non-UTF-8 bytes escaped (\n, \t, \xNN), cut after MAX_QUOTED bytes with
/// how many were left out. Use it for every text the game did not write
/// itself (script lines, option values, file contents).
inline constexpr std::size_t MAX_QUOTED = 200;
std::string Quoted(std::string_view text);

template <typename... Args> void Info(fmt::format_string<Args...> f, Args&&... a) { spdlog::info(f, std::forward<Args>(a)...); }
template <typename... Args> void Warn(fmt::format_string<Args...> f, Args&&... a) { spdlog::warn(f, std::forward<Args>(a)...); }
template <typename... Args> void Error(fmt::format_string<Args...> f, Args&&... a) { spdlog::error(f, std::forward<Args>(a)...); }
template <typename... Args> void Debug(fmt::format_string<Args...> f, Args&&... a) { spdlog::debug(f, std::forward<Args>(a)...); }

}  // namespace kav::Log
