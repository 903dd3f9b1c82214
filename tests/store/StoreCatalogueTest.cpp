// The store's content file: the shipped one reads clean, and each kind of
// fault is reported with its entry while a safe value is used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/StoreCatalogue.h"

namespace kav::test {
namespace {

// Matches a part of the text in any one problem, so a case still passes when other problems are
// reported beside the wanted one.
bool Mentions(const StoreCatalogueData& d, const std::string& text) {
    for (const std::string& p : d.problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(StoreCatalogue, TheShippedStoreHasTheVideoCardThenTheInstagramCard) {
    const StoreCatalogueData d = StoreCatalogue::ReadFile(StoreCatalogue::DefaultPath());
    // The message calls front() on a list that is empty when the check passes. That works because
    // gtest evaluates the streamed part only after a failure.
    EXPECT_TRUE(d.problems.empty()) << d.problems.front();
    // Fatal on a wrong count, since the lines below index the first two cards.
    ASSERT_EQ(d.storeItemsArray.size(), 2u);
    EXPECT_EQ(d.storeItemsArray[0].Type, StoreItemType::RewardedAds);
    EXPECT_EQ(d.storeItemsArray[0].Id, "RewardedVideoCard");
    EXPECT_EQ(d.storeItemsArray[1].Type, StoreItemType::FollowInstagram);
    EXPECT_EQ(d.storeItemsArray[1].Id, "InstagramCard");
    EXPECT_EQ(d.RewardedGoldAmount, 1000);
    EXPECT_EQ(d.RewardedEnergyAmount, 1);
    EXPECT_EQ(d.InstagramEnergyAmount, 5);
}

TEST(StoreCatalogue, FaultsAreReportedWithTheirEntryAndSafeValuesUsed) {
    struct Case {
        const char* json;
        const char* reported;
        std::vector<std::string> ids;
    };
    // Holds the values a fresh catalogue starts with. A faulty field must end up equal to these,
    // not empty or half read.
    const StoreCatalogueData defaults;
    // The ids column lists the cards that survive, in order. In the third case both entries are
    // called B and one B is left; the reported index 1 shows that the later one is refused.
    const Case cases[] = {
        {R"({"storeItemsArray":[{"Id":"A","Type":"GoldPack"},{"Id":"B","Type":"RewardedAds"}]})",
         "storeItemsArray[0] (A): has no card kind", {"B"}},
        {R"({"storeItemsArray":[{"Type":"RewardedAds"},{"Id":"B","Type":"FollowInstagram"}]})",
         "storeItemsArray[0]: has no Id", {"B"}},
        {R"({"storeItemsArray":[{"Id":"B","Type":"RewardedAds"},{"Id":"B","Type":"FollowInstagram"}]})",
         "storeItemsArray[1] (B): uses an Id given before", {"B"}},
        {R"({"storeItemsArray":{}})", "storeItemsArray: is not a list", {}},
        {R"j({"storeItemsArray":[], "instagramLink":"javascript:alert(1)"})j", "instagramLink: is not a web address", {}},
        {R"({"storeItemsArray":[], "adAppKey":"xyz"})", "adAppKey: is not 8 hexadecimal digits", {}},
        {R"({"storeItemsArray":[], "RewardedGoldAmount":-5})", "RewardedGoldAmount: is not a positive whole number", {}},
        {R"({"storeItemsArray":[], "InstagramEnergyAmount":2.5})", "InstagramEnergyAmount: is not a positive", {}},
        {"[1,2", "test.json: cannot be read", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The second argument is the name used in reports, which the last case looks for as
        // "test.json: cannot be read".
        const StoreCatalogueData d = StoreCatalogue::ReadText(c.json, "test.json");
        EXPECT_TRUE(Mentions(d, c.reported)) << (d.problems.empty() ? "no problem reported" : d.problems.front());
        std::vector<std::string> ids;
        for (const StoreItemObject& item : d.storeItemsArray) ids.push_back(item.Id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(d.instagramLink, defaults.instagramLink);
        EXPECT_EQ(d.adAppKey, defaults.adAppKey);
        // Checked in every case, so -5 in the gold case gives 1000 and 2.5 in the energy case
        // gives 5.
        EXPECT_EQ(d.RewardedGoldAmount, 1000);
        EXPECT_EQ(d.InstagramEnergyAmount, 5);
    }
}

}  // namespace
}  // namespace kav::test
