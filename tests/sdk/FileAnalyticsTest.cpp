/*
 * Events reported to a FileAnalytics are read back from its events.jsonl, one JSON object a line,
 * through a second stream while the sink is still open. Open() comes first and decides where
 * events go: to the end of the file, or nowhere but a count of dropped ones when it refuses the
 * path. The fixture gives each test a temporary folder and captures the log, and its helpers find
 * the file through data_.
 */
#include "platform/sdk/FileAnalytics.h"

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/WallClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kav;
namespace fs = std::filesystem;

namespace {

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kavrona-analytics-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a string it may
        // change, and the result is read from that same string.
        if (!::mkdtemp(pattern.data())) std::abort();
        data_ = pattern;
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        // With an error code, a folder that can't be removed does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    std::string EventsFile() const { return (data_ / "analytics" / "events.jsonl").string(); }

    /// The file's lines, read now (while the sink may still be open).
    std::vector<std::string> Lines() const {
        // A file that can't be opened gives an empty list, so a missing file shows up as a wrong
        // line count.
        std::vector<std::string> lines;
        std::ifstream in(EventsFile());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path data_;
};

}  // namespace

TEST_F(FileAnalyticsTest, EveryEventIsALineOfJsonOnDiskAsSoonAsItIsReported) {
    WallClock::Fake clock(WallClock::FromUtc(2026, 3, 1, 12, 0, 0.25));
    WallClock::TestScope clockScope(clock);
    FileAnalytics sink;
    const fs::path nested = data_ / "not" / "yet";  // the folders are made
    ASSERT_TRUE(sink.Open(nested.string()));
    // EventsFile() and Lines() work from data_, so it has to follow the sink into the nested
    // folder.
    data_ = nested;
    EXPECT_EQ(sink.Path(), EventsFile());

    sink.CustomEvent("MatchEnded", {{"DidWin", true}, {"EggIndex", 12}, {"Share", 0.75}, {"Race", "Owl"}});
    // Read back while the sink is open: nothing waits in a buffer.
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Moves the stamp from .25 to 1.75 seconds past the minute, which the second line must show as
    // 1772366401.75.
    clock.Advance(1.5);
    sink.Progression(Analytics::ProgressionStatus::Complete, "Fight Completed");
    sink.Attribution(Analytics::AttributionType::CheckoutStart);
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);

    Json::Parsed first = Json::Parse(lines[0]);
    ASSERT_TRUE(first.ok()) << first.error;
    const nlohmann::json& j = first.value;
    // Compared as raw text, because a parsed object sorts its keys and would hide the order they
    // were written in. Searching backwards from position 0 can match only at the start of the
    // line.
    EXPECT_EQ(lines[0].rfind("{\"time\":1772366400.25,\"service\":\"custom\",\"name\":\"MatchEnded\",\"parameters\":{", 0), 0u)
        << lines[0];
    const nlohmann::json& p = j["parameters"];
    EXPECT_TRUE(p["DidWin"].is_boolean());
    EXPECT_EQ(p["DidWin"], true);
    EXPECT_TRUE(p["EggIndex"].is_number_integer());
    EXPECT_EQ(p["EggIndex"], 12);
    EXPECT_TRUE(p["Share"].is_number_float());
    EXPECT_EQ(p["Share"], 0.75);
    EXPECT_TRUE(p["Race"].is_string());
    EXPECT_EQ(p["Race"], "Owl");

    Json::Parsed second = Json::Parse(lines[1]);
    ASSERT_TRUE(second.ok());
    EXPECT_DOUBLE_EQ(second.value["time"].get<double>(), 1772366401.75);
    EXPECT_EQ(second.value["service"], "progression");
    EXPECT_EQ(second.value["name"], "Fight Completed");
    EXPECT_EQ(second.value["parameters"]["status"], "Complete");
    Json::Parsed third = Json::Parse(lines[2]);
    ASSERT_TRUE(third.ok());
    // An event without parameters still writes an empty object, not null, so readers can treat all
    // lines alike.
    EXPECT_TRUE(third.value["parameters"].is_object());
    EXPECT_TRUE(third.value["parameters"].empty());

    struct stat info {};
    ASSERT_EQ(::stat(EventsFile().c_str(), &info), 0);
    // The mask drops the file type bits; what is left says that the owner may read and write and
    // nobody else may do anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileAnalyticsTest, ALaterRunAppendsToTheEventsOfEarlierOnes) {
    {
        // The inner scope closes the first sink before the second one opens the same file.
        FileAnalytics sink;
        ASSERT_TRUE(sink.Open(data_.string()));
        sink.CustomEvent("First");
    }
    FileAnalytics sink;
    ASSERT_TRUE(sink.Open(data_.string()));
    sink.CustomEvent("Second");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::Parse(lines[0]).value["name"], "First");
    EXPECT_EQ(Json::Parse(lines[1]).value["name"], "Second");
}

TEST_F(FileAnalyticsTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    FileAnalytics sink;
    ASSERT_TRUE(sink.Open(data_.string()));
    // Neither byte can occur in UTF-8, so each becomes its own U+FFFD, the three bytes EF BF BD:
    // two bad bytes, two replacements.
    const std::string bad = "Egg\xff\xfe";
    // The same text serves as event name, parameter name and value, so all three places are
    // covered. The \xc3 below is another kind of error, the start of a two-byte character that is
    // cut off.
    EXPECT_NO_THROW(sink.CustomEvent(bad, {{bad, bad}}));
    EXPECT_NO_THROW(sink.FacebookAppEvent("fb", {{"name", std::string("\xc3")}}));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    Json::Parsed parsed = Json::Parse(lines[0]);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::string replaced = "Egg\xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(parsed.value["name"], replaced);
    EXPECT_EQ(parsed.value["parameters"][replaced], replaced);
    EXPECT_TRUE(Json::Parse(lines[1]).ok());
    EXPECT_EQ(sink.droppedCount(), 0u);
}

TEST_F(FileAnalyticsTest, ALinkOrAPipeInPlaceOfTheFileOrFolderIsRefusedAndEventsAreDropped) {
    const fs::path elsewhere = data_ / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "victim.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before a sink
    // runs.
    std::ofstream(target) << "keep me\n";

    struct Case {
        std::string name;
        std::function<void()> prepare;
    };
    const fs::path folder = data_ / "analytics";
    const std::vector<Case> cases{
        {"the file is a link", [&] { fs::create_directories(folder); fs::create_symlink(target, folder / "events.jsonl"); }},
        {"the file is a dangling link",
         [&] { fs::create_directories(folder); fs::create_symlink(elsewhere / "new.txt", folder / "events.jsonl"); }},
        {"the folder is a link", [&] { fs::create_directory_symlink(elsewhere, folder); }},
        {"the file is a pipe", [&] { fs::create_directories(folder); ASSERT_EQ(::mkfifo((folder / "events.jsonl").c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Removes a link itself and not what it points to, so "elsewhere" outlasts the case where
        // the folder is a link.
        fs::remove_all(folder, ec);
        c.prepare();
        // The pipe case expects no mention of a symbolic link, so lines captured in the link cases
        // before it must not be left over.
        Log::StopCapture();
        Log::StartCapture();
        FileAnalytics sink;
        EXPECT_FALSE(sink.Open(data_.string())) << c.name;
        EXPECT_FALSE(sink.IsOpen()) << c.name;
        EXPECT_TRUE(Log::CapturedContains("analytics events are dropped")) << c.name;
        // The case's name decides which message is expected, so a new case should have "link" in
        // its name only if it plants one.
        const bool link = c.name.find("link") != std::string::npos;
        EXPECT_EQ(Log::CapturedContains("symbolic link"), link) << c.name;
        sink.CustomEvent("Lost");
        EXPECT_EQ(sink.droppedCount(), 1u) << c.name;
    }
    // Looked at after all four cases: the link's target is unchanged, and neither the dangling
    // link nor the linked folder led to a new file.
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep me\n");
    EXPECT_FALSE(fs::exists(elsewhere / "new.txt"));
    EXPECT_FALSE(fs::exists(elsewhere / "events.jsonl"));
}
