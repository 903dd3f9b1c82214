#pragma once
// ContentProblem: how a reader of an authored content file reports a fault —
// one line naming the file and the entry ("objectives.json: ObjectiveList[3]
// (WinFight): ValueDivider is 0; using 1"), written to the log as a warning
// and kept in the reader's list of problems.

#include <string>
#include <vector>

namespace kav::ContentProblem {

/// Adds "source: entry: what" (without "entry: " when `entry` is empty).
void Report(std::vector<std::string>& problems, const std::string& source, const std::string& entry,
            const std::string& what);

}  // namespace kav::ContentProblem
