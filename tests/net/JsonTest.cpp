/*
 * Checks the JSON wrapper's limits and its handling of bad input: depth, length, malformed text
 * and invalid UTF-8. A refused text shows up in two ways at once, as a failed result and as a
 * discarded value. The dump test feeds its output back to the parser to show that the repaired
 * text is valid JSON.
 */
#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kav;

namespace {

std::string NestedArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string NestedObjects(std::size_t depth) {
    std::string text;
    // Depth 2 gives {"a":{"a":1}}: the innermost value is a number, which adds no level.
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

}  // namespace

TEST(Json, DepthIsCountedInContainersAndRefusedPastTheLimit) {
    struct Case {
        std::string name;
        std::string text;
        std::size_t maxDepth;
        bool ok;
    };
    // In the two wide rows the deepest branch decides: the outer array plus four nested ones makes
    // 5, while the branch through the object reaches 3. One more bracket makes 6 and breaks the
    // limit of 5.
    const std::vector<Case> cases{
        {"a number is no container", "7", 0, true},
        {"one array, limit 1", "[1]", 1, true},
        {"two arrays, limit 1", "[[1]]", 1, false},
        {"an empty object in an array", "[{}]", 2, true},
        {"64 arrays", NestedArrays(64), Json::MAX_DEPTH, true},
        {"65 arrays", NestedArrays(65), Json::MAX_DEPTH, false},
        {"64 objects", NestedObjects(64), Json::MAX_DEPTH, true},
        {"65 objects", NestedObjects(65), Json::MAX_DEPTH, false},
        {"deep inside a wide one", "[1,2,{\"x\":[3]},[[[[4]]]]]", 5, true},
        {"deeper inside a wide one", "[1,2,{\"x\":[3]},[[[[[4]]]]]]", 5, false},
        // Far past any stack: refused at the first level over, not crashed.
        {"a hundred thousand arrays", NestedArrays(100000), Json::MAX_DEPTH, false},
    };
    for (const Case& c : cases) {
        Json::Parsed parsed = Json::Parse(c.text, {c.maxDepth, Json::MAX_BYTES});
        EXPECT_EQ(parsed.ok(), c.ok) << c.name << ": " << parsed.error;
        EXPECT_EQ(parsed.value.is_discarded(), !c.ok) << c.name;
        if (!c.ok) {
            EXPECT_NE(parsed.error.find("deeper than " + std::to_string(c.maxDepth)), std::string::npos) << parsed.error;
        }
    }
}

TEST(Json, TextLongerThanTheLimitIsRefusedUnread) {
    const std::string text = "[\"" + std::string(98, 'x') + "\"]";  // 102 bytes
    // The limit is inclusive and counts bytes: 98 letters, two quotes and two brackets make 102,
    // which passes at 102 and fails at 101.
    EXPECT_TRUE(Json::Parse(text, {Json::MAX_DEPTH, 102}).ok());
    Json::Parsed over = Json::Parse(text, {Json::MAX_DEPTH, 101});
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.value.is_discarded());
    EXPECT_NE(over.error.find("102 bytes"), std::string::npos) << over.error;
}

TEST(Json, MalformedTextGivesAnErrorNeverAThrow) {
    // Text that starts well must still fail: 1 2 and {"a":1}x go on after a complete value, and
    // 1e99999 is good grammar but too large for a double.
    for (const std::string text : {"", "   ", "{", "[1,]", "nul", "{\"a\" 1}", "1 2", "\"\xff\"", "{\"a\":1}x", "[1e99999]"}) {
        Json::Parsed parsed;
        EXPECT_NO_THROW(parsed = Json::Parse(text)) << text;
        EXPECT_FALSE(parsed.ok()) << text;
        EXPECT_TRUE(parsed.value.is_discarded()) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
    Json::Parsed fine = Json::Parse(" {\"İsim\": [true, null, 1.5, \"ğ\"]} \n");
    ASSERT_TRUE(fine.ok()) << fine.error;
    EXPECT_EQ(fine.value["İsim"][3], "ğ");
}

TEST(Json, DumpReplacesInvalidUtf8AndKeepsTheRest) {
    const std::string replacement = "\xEF\xBF\xBD";
    nlohmann::json value = {{"name", std::string("Eg\xffg")}, {"ok", "İpek"}};
    std::string text;
    ASSERT_NO_THROW(text = Json::Dump(value));
    EXPECT_EQ(text, "{\"name\":\"Eg" + replacement + "g\",\"ok\":\"İpek\"}");
    EXPECT_TRUE(Json::Parse(text).ok());

    nlohmann::ordered_json ordered;
    // Keys come out in insertion order, z before a, where a plain nlohmann::json would sort them.
    ordered["z"] = 1;
    ordered["a"] = std::string("\xc3");  // a lead byte with nothing after it
    EXPECT_EQ(Json::Dump(ordered), "{\"z\":1,\"a\":\"" + replacement + "\"}");
    EXPECT_EQ(Json::Dump(nlohmann::json::array({1}), 1), "[\n 1\n]");
}
