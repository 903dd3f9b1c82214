/*
 * Gives the command line its value checks and one way to fail. Each validator is a function that
 * gets the option's raw text and returns an empty text to accept it or a message to refuse it. The
 * parser raises a refusal as a ParseError, which Parse prints and turns into BAD_INPUT.
 */
#include "app/CliChecks.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav::CliChecks {

CLI::Validator FiniteRange(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // from_chars stops at the first character it cannot use and reports no error for it:
            // "5s" yields 5 with ptr at the "s". Comparing ptr with end refuses such a rest.
            if (ec != std::errc() || ptr != end) return Log::Quoted(text) + " is not a number";
            // from_chars accepts "nan" and "inf". NaN compares false with both limits, so the
            // range check below would let it through.
            if (!std::isfinite(value)) return Log::Quoted(text) + " is not a finite number";
            if (value < min || value > max) return fmt::format("{} is not from {} to {}", text, min, max);
            return {};
        },
        fmt::format("NUMBER {} … {}", min, max));
}

CLI::Validator WholeRange(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // A number too large for long long also sets ec, so it gets this message and not the
            // range one.
            if (ec != std::errc() || ptr != end) return Log::Quoted(text) + " is not a whole number";
            if (value < min || value > max) return fmt::format("{} is not from {} to {}", text, min, max);
            return {};
        },
        fmt::format("WHOLE NUMBER {} … {}", min, max));
}

CLI::Validator NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "NOT EMPTY");
}

CLI::Validator ServiceUrl() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return OnlineAddress::IsServiceUrl(text) ? "" : "must be an http:// or https:// address, not " + Log::Quoted(text);
        },
        "URL");
}

int Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help, the version or the error; only the first two
        // are a success.
        const int status = app.exit(e);
        return status == 0 ? 0 : BAD_INPUT;
    }
    return -1;
}

}  // namespace kav::CliChecks
