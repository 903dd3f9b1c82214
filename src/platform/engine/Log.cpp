/*
 * Builds the process's default spdlog logger from a stderr sink and an optional file sink; Flush
 * writes out whatever that logger still buffers.
 */
#include "platform/engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <vector>

namespace kav::Log {

void Init(const std::string& file, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // This limit is the console's own. The logger passes debug and up, so debug lines reach the
    // file but not stderr.
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    if (!file.empty()) {
        try {
            // True truncates the file, so each run starts it empty.
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true));
        } catch (const spdlog::spdlog_ex& e) {
            // Keep logging to stderr; the run goes on without the file.
            console->log(spdlog::details::log_msg("kavrona", spdlog::level::err,
                                                  fmt::format("Cannot open log file {}: {}", file, e.what())));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("kavrona", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    // Comes after set_default_logger because it applies to the loggers registered at that moment.
    spdlog::set_pattern("[%H:%M:%S.%e] [%l] %v");
    spdlog::flush_every(std::chrono::seconds(1));
}

void Flush() { spdlog::default_logger()->flush(); }

}  // namespace kav::Log
