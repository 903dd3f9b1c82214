#pragma once
// Collects what the game logs while it is alive, so a test can check that a
// failure was reported.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

namespace kav::testing {

class LogCapture {
public:
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Whether a line at `level` or above holds `text`.
    bool Has(std::string_view text, spdlog::level::level_enum level = spdlog::level::warn) const {
        for (const auto& message : sink_->last_raw())
            if (message.level >= level && std::string_view(message.payload.data(), message.payload.size()).find(text) !=
                                              std::string_view::npos)
                return true;
        return false;
    }
    std::size_t Count(spdlog::level::level_enum level = spdlog::level::warn) const {
        std::size_t n = 0;
        for (const auto& message : sink_->last_raw()) n += message.level >= level;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace kav::testing
