#pragma once
// ExpansionFiles: the Android store's expansion-file downloader. A game sold
// there ships its large resources as a main and a patch file kept in a folder
// of the external storage; the downloader finds them and fetches them when
// they are missing (showing its own progress screen).
//
// A desktop build has no such files: the default reports that it is not on
// Android and the start scene goes straight on. Tests install a double
// (SetCurrent; not owned, null goes back to the default).
//
// Main thread only.

#include <optional>
#include <string>

namespace kav {

class ExpansionFiles {
public:
    virtual ~ExpansionFiles() = default;

    /// The downloader runs on Android.
    virtual bool RunningOnAndroid() const = 0;
    /// The folder the expansion files live in; nothing when the external
    /// storage is not available.
    virtual std::optional<std::string> ExpansionFilePath() const = 0;
    /// The path of the main expansion file in `folder`; nothing when it is missing.
    virtual std::optional<std::string> MainOBBPath(const std::string& folder) const = 0;
    /// The path of the patch expansion file in `folder`; nothing when it is missing.
    virtual std::optional<std::string> PatchOBBPath(const std::string& folder) const = 0;
    /// Starts fetching the expansion files; returns at once (the files come
    /// in over later frames).
    virtual void FetchOBB() = 0;

    static ExpansionFiles& Current();
    static void SetCurrent(ExpansionFiles* files);
};

/// The desktop: not Android, no folder, no files; a fetch is only logged.
class NoExpansionFiles : public ExpansionFiles {
public:
    bool RunningOnAndroid() const override { return false; }
    std::optional<std::string> ExpansionFilePath() const override { return std::nullopt; }
    std::optional<std::string> MainOBBPath(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> PatchOBBPath(const std::string&) const override { return std::nullopt; }
    void FetchOBB() override;
};

}  // namespace kav
