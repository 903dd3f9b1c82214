#pragma once
// FileAnalytics: the desktop's analytics sink. Every event becomes one JSON
// line (AnalyticsEvent::ToJsonLine) appended to
//     <data folder>/analytics/events.jsonl
// with one write each, so a line is on disk for any reader (and survives a
// crash of the game) the moment Record returns; the file is never read back
// or rewritten here.
//
// Open makes the folder when missing and opens the file append-only. Neither
// the folder nor the file may be a symbolic link or anything but a plain
// folder and file: such a place is refused with a log line and the events of
// the run are dropped. A write that fails is logged once and its event
// dropped; later events are still tried.
//
// Main thread only.

#include <cstddef>
#include <string>

#include "platform/sdk/Analytics.h"

namespace kav {

class FileAnalytics final : public Analytics {
public:
    static constexpr const char* FOLDER = "analytics";
    static constexpr const char* FILE_NAME = "events.jsonl";

    FileAnalytics() = default;
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    /// Opens the events file under `dataFolder` (made when missing), closing
    /// any file open before. false (logged) when it cannot: events are then
    /// dropped.
    bool Open(const std::string& dataFolder);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    /// The events file's path (empty before Open).
    const std::string& Path() const { return path_; }
    /// Events that reached Record but not the file.
    std::size_t droppedCount() const { return dropped_; }

    void Record(const AnalyticsEvent& event) override;

private:
    int fd_ = -1;
    std::string path_;
    std::size_t dropped_ = 0;
    bool writeFailureLogged_ = false;
};

}  // namespace kav
