/*
 * Builds opponent profiles and swaps in their downloaded pictures. NameOnly draws level, egg and
 * icon around the player's level, while Full takes level and egg from its caller; both draw the
 * difficulty. GetPicture works later on a finished profile: it registers the image under a new
 * name and then points ProfilePic at it.
 */
#include "opponents/OpponentHolder.h"

#include <algorithm>

#include "core/EggTypeManager.h"
#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "fight/EggAIDiveKick.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/RgbaImage.h"
#include "platform/sdk/ProfilePictureService.h"

namespace kav {

std::string OpponentHolder::FirstName() const { return SocialIdentity::FirstNameOf(FullName); }

float OpponentHolder::GetDifficulty() {
    return EggAIDiveKick::DrawOpponentDifficulty(PlayerLevel::Current(), MatchManager::GetWinRatio());
}

OpponentHolder::LevelRange OpponentHolder::NameOnlyLevels(int level) {
    // Level 15 gives 10 up to but not including 30. Level 100 gives 80 and 50, which the swap
    // below turns into 50 to 80 inclusive.
    LevelRange range{std::max(10, level - 20), std::clamp(level * 2, 20, 50), false};
    // From level 70 the lower bound reaches the upper one: the level then
    // lies between the two, from the range's top up to level − 20.
    if (range.low >= range.high) range = {range.high, range.low, true};
    return range;
}

std::shared_ptr<OpponentHolder> OpponentHolder::NameOnly(std::string name, const std::vector<std::string>& icons) {
    auto profile = std::make_shared<OpponentHolder>();
    profile->FullName = std::move(name);
    profile->Difficulty = GetDifficulty();
    const LevelRange levels = NameOnlyLevels(PlayerLevel::Current());
    // At player level 70 both bounds are 50; the inclusive draw makes that a valid range with one
    // result.
    profile->Level = levels.inclusive ? Random::RangeInclusive(levels.low, levels.high) : Random::Range(levels.low, levels.high);
    // The level must be set before this, as the egg is drawn for it. Without a catalogue the egg
    // stays null.
    if (EggTypeManager* catalogue = EggTypeManager::TryInstance())
        profile->OpponentEggGuy = GameManager::DrawOpponentEggForLevel(catalogue->ListOfAllEggsTotal, profile->Level);
    if (!icons.empty())
        profile->ProfilePic = icons[static_cast<std::size_t>(Random::Range(0, static_cast<int>(icons.size())))];
    return profile;
}

std::shared_ptr<OpponentHolder> OpponentHolder::Full(std::string name, int level, EggGuyData* egg, std::string facebookId) {
    auto profile = std::make_shared<OpponentHolder>();
    profile->FullName = std::move(name);
    profile->Level = level;
    profile->FacebookID = std::move(facebookId);
    profile->OpponentEggGuy = egg;
    profile->ProfilePic = SocialIdentity::DEFAULT_PICTURE;
    profile->Difficulty = GetDifficulty();
    return profile;
}

void OpponentHolder::GetPicture(const std::shared_ptr<OpponentHolder>& profile, const std::string& id,
                                std::function<void(bool changed)> done) {
    // The callback holds a weak pointer, so a waiting download does not keep a dropped profile
    // alive.
    std::weak_ptr<OpponentHolder> weak = profile;
    ProfilePictureService::Current().Fetch(id, [weak, id, done](std::optional<RgbaImage> picture) {
        bool changed = false;
        auto holder = weak.lock();
        if (holder && picture && !picture->Empty()) {
            // A name of its own for every picture that arrives: a texture
            // made from an earlier picture of that name is never shown for it.
            static int pictures = 0;
            const std::string name = "opponents/picture/" + id + "/" + std::to_string(++pictures);
            auto image = std::make_shared<RgbaImage>(std::move(*picture));
            // The registered loader shares ownership of the image, so the pixels stay in memory as
            // long as the registration does.
            Resources::Register<RgbaImage>(name, [image] { return image; });
            holder->ProfilePic = name;
            changed = true;
        }
        // Runs for a failed download or a vanished profile too, with false.
        // OpponentManager::FetchPicture counts its downloads by this call.
        if (done) done(changed);
    });
}

}  // namespace kav
