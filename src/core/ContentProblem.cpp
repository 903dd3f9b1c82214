/*
 * Builds the problem line, logs it, then moves it into the caller's list; logging must come before
 * the move.
 */
#include "core/ContentProblem.h"

#include "platform/base/Log.h"

namespace kav::ContentProblem {

void Report(std::vector<std::string>& problems, const std::string& source, const std::string& entry,
            const std::string& what) {
    std::string line = source + (entry.empty() ? "" : ": " + entry) + ": " + what;
    Log::Warn("{}", line);
    problems.push_back(std::move(line));
}

}  // namespace kav::ContentProblem
