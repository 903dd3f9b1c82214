/*
 * Connects spdlog's default logger to stderr, an optional file and an in-memory sink, and turns
 * outside text into a printable form. The memory sink sits in one static pointer shared by the
 * capture functions and Init, so a capture begun before Init carries over to the new logger.
 * Quoting is independent of the logger: it walks the bytes and checks those above ASCII as UTF-8.
 */
#include "platform/base/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include <spdlog/sinks/base_sink.h>

namespace kav::Log {

namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the message without the pattern's time and level. It is copied because
        // the view is valid only during this call.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

// Returned by reference so callers can install or reset the sink; null means that no capture is
// running.
std::shared_ptr<CaptureSink>& Capture() {
    static std::shared_ptr<CaptureSink> sink;
    return sink;
}

}  // namespace

void StartCapture() {
    // A repeated start reuses the sink and only empties it; adding it twice would keep each line
    // twice.
    if (!Capture()) {
        Capture() = std::make_shared<CaptureSink>();
        spdlog::default_logger()->sinks().push_back(Capture());
        spdlog::default_logger()->set_level(spdlog::level::debug);
    }
    Capture()->lines.clear();
}

std::vector<std::string> Captured() { return Capture() ? Capture()->lines : std::vector<std::string>{}; }

bool CapturedContains(const std::string& text) {
    if (!Capture()) return false;
    for (auto& l : Capture()->lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void StopCapture() {
    if (!Capture()) return;
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), Capture()), sinks.end());
    Capture().reset();
}

void Init(const std::string& file, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    if (!file.empty()) {
        try {
            // `true` truncates the file, so each Init starts it empty. The constructor throws when
            // the file cannot be opened, so no broken sink is added.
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
    if (Capture()) logger->sinks().push_back(Capture());
    spdlog::set_default_logger(logger);
    // The pattern and the periodic flush apply to registered loggers, so they come after the new
    // logger is made the default.
    spdlog::set_pattern("[%H:%M:%S.%e] [%l] %v");
    spdlog::flush_every(std::chrono::seconds(1));
}

void Flush() { spdlog::default_logger()->flush(); }

namespace {
// Length of the valid UTF-8 sequence starting at `i`, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t n = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; 0x80 to 0xBF are
    // continuation bytes and cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
    if (lead == 0xED && byte(i + 1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
    // For example, F4 90 80 80 would decode to U+110000, one past the last code point.
    if (lead == 0xF4 && byte(i + 1) >= 0x90) return 0;
    return n;
}
}  // namespace

std::string Quoted(std::string_view text) {
    // The cut may split a character. With 199 ASCII bytes followed by C3 A9, only C3 is shown; it
    // fails the length check and is written as \xc3, followed by "(1 more bytes)".
    const std::string_view shown = text.substr(0, MAX_QUOTED);
    std::string out = "\"";
    for (std::size_t i = 0; i < shown.size();) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (c >= 0x80) {
            if (std::size_t n = Utf8Length(shown, i)) {
                out.append(shown.substr(i, n));
                i += n;
                continue;
            }
            out += fmt::format("\\x{:02x}", c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"' || c == '\\') {
            // Escaping the backslash too keeps a typed backslash and n distinct from a real line
            // break.
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
    if (text.size() > shown.size()) out += fmt::format(" … ({} more bytes)", text.size() - shown.size());
    return out;
}

}  // namespace kav::Log
