// The pool's content file, the names it shows and the icons it paints.

#include <gtest/gtest.h>

#include <set>

#include "fight/hud/AvatarArt.h"
#include "opponents/DisplayName.h"
#include "opponents/OpponentContent.h"

using namespace kav;

namespace {

// Pins down how raw text becomes a name fit to show, how the pool's JSON content is read, and how
// an icon's look becomes a picture. ReadFile and ReadText both hand back one OpponentContentData,
// in which the names and icons sit beside a list of problems. A fault does not stop the reading:
// the entry is dropped, cut or given a default, and a message is added. The game's own file must
// therefore read with no message, while a faulty text must give a known list of them.
TEST(DisplayName, KeepsWholeValidCharactersUpToTwentyFour) {
    struct Case {
        std::string raw, shown;
    };
    // "Bad\xff\xfe" stands apart from "Bytes" because a hex escape runs on through every hex
    // digit, and the B would be taken into it. The bytes ed a0 80 would encode U+D800, a
    // surrogate, which is not valid UTF-8.
    const Case cases[] = {
        {"Ayşe Yılmaz", "Ayşe Yılmaz"},
        {"  Deniz  ", "Deniz"},
        {std::string(30, 'a'), std::string(24, 'a')},
        {"ğğğğğğğğğğğğğğğğğğğğğğğğğğğğ", "ğğğğğğğğğğğğğğğğğğğğğğğğ"},  // 28 two-byte letters: 24 kept whole
        {"Ali\nVeli\t!", "Ali Veli !"},
        {"Bad\xff\xfe" "Bytes", "BadBytes"},
        {"Cut\xc4", "Cut"},              // a sequence broken at the end
        {"Over\xc0\xaflong", "Overlong"},  // an overlong "/" is not a character
        {"\xed\xa0\x80Surrogate", "Surrogate"},
        {"", ""},
        {" \n ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayName::Clean(c.raw), c.shown) << c.raw;
}

TEST(OpponentContent, TheGamesFileHasTwentyNamesAndTheIconsTheEndlessModeNeeds) {
    OpponentContentData content = OpponentContent::ReadFile(OpponentContent::DefaultPath());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(content.problems.empty()) << content.problems.front();
    EXPECT_EQ(content.LocalOpponentNames.size(), 20u);
    std::set<std::string> names(content.LocalOpponentNames.begin(), content.LocalOpponentNames.end());
    // A set drops duplicates, so twenty entries here mean that no name occurs twice.
    EXPECT_EQ(names.size(), 20u);
    ASSERT_GE(content.OfflineOpponentIcons.size(), 7u);
    // Every icon is a picture of its own.
    std::set<std::vector<uint8_t>> pictures;
    // The set compares whole pixel buffers, so two looks that paint alike would count once and
    // make the last check fail.
    for (const OpponentIconContent& icon : content.OfflineOpponentIcons) {
        RgbaImage img = AvatarArt::Paint(icon.look);
        EXPECT_EQ(img.width, AvatarArt::SIZE);
        // A round picture: the corners are clear, the middle is not.
        EXPECT_EQ(img.At(0, 0)[3], 0);
        EXPECT_EQ(img.At(AvatarArt::SIZE / 2, AvatarArt::SIZE / 2)[3], 255);
        pictures.insert(img.pixels);
    }
    EXPECT_EQ(pictures.size(), content.OfflineOpponentIcons.size());
}

TEST(OpponentContent, FaultsAreReportedAndReplacedBySafeValues) {
    OpponentContentData content = OpponentContent::ReadText(R"({
        "LocalOpponentNames": ["Good Name", 5, "", "A very very long name that goes on"],
        "OfflineOpponentIcons": [
            {"name": "One", "disc": "red", "hairStyle": "wig"},
            {"disc": "#112233"},
            {"name": "Two", "glasses": "yes", "skin": "#A0B0C0"}
        ]})",
                                                             "test.json");
    EXPECT_EQ(content.LocalOpponentNames, (std::vector<std::string>{"Good Name", "A very very long name th"}));
    // The entry without a name is dropped, so "Two" moves up to index 1 here, while its message
    // below still gives its place in the JSON, 2.
    ASSERT_EQ(content.OfflineOpponentIcons.size(), 7u);  // two read, five added
    EXPECT_EQ(content.OfflineOpponentIcons[1].name, "Two");
    // 0xA0 is 160, so the red part is 160 / 255, about 0.627.
    EXPECT_FLOAT_EQ(content.OfflineOpponentIcons[1].look.skin.r, 0xA0 / 255.f);
    // The whole list is compared, so the order counts as well as the wording: names before icons,
    // entries in file order, and the shortage of icons last.
    const std::vector<std::string> expected = {
        "test.json: LocalOpponentNames[1]: is not a text; left out",
        "test.json: LocalOpponentNames[2]: is empty; left out",
        "test.json: LocalOpponentNames[3]: is not a name fit to show; shown as \"A very very long name th\"",
        "test.json: OfflineOpponentIcons[0] (One): disc is not a colour \"#RRGGBB\"; using the default",
        "test.json: OfflineOpponentIcons[0] (One): hairStyle is not one of none, short, crest, curls, long, cap; using short",
        "test.json: OfflineOpponentIcons[1]: has no name; left out",
        "test.json: OfflineOpponentIcons[2] (Two): glasses is not true or false; using false",
        "test.json: OfflineOpponentIcons: has 2 icons, 7 are needed; default ones are added",
    };
    EXPECT_EQ(content.problems, expected);

    // Text that does not parse gives no names, yet the icons are still filled up to seven.
    OpponentContentData broken = OpponentContent::ReadText("{", "broken.json");
    EXPECT_TRUE(broken.LocalOpponentNames.empty());
    EXPECT_EQ(broken.OfflineOpponentIcons.size(), 7u);
    EXPECT_FALSE(broken.problems.empty());
}

}  // namespace
