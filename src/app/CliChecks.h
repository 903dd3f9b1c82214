#pragma once
// CliChecks: what every option of the command line shares. A bad value stops
// the program with one line saying what is wrong and exit status 2 — never the
// parser's own exit codes, never a silent success. Numbers must read whole and
// be finite ("nan", "inf" and "5s" are refused by name), so that a NaN never
// slips through a range check.

#include <CLI/CLI.hpp>

namespace kav::CliChecks {

/// The exit status of every refused command line.
inline constexpr int BAD_INPUT = 2;

/// A finite real number from `min` to `max`, both included.
CLI::Validator FiniteRange(double min, double max);
/// A whole number from `min` to `max`, both included.
CLI::Validator WholeRange(long long min, long long max);
/// Not the empty text (an empty folder name would mean "the default").
CLI::Validator NotEmpty();
/// An http:// or https:// address of a service (OnlineAddress::IsServiceUrl).
CLI::Validator ServiceUrl();

/// Parses `argv` into `app`. Returns -1 to go on, or the status to exit
/// with: 0 after --help or --version, BAD_INPUT after printing what is wrong.
int Parse(CLI::App& app, int argc, char** argv);

}  // namespace kav::CliChecks
