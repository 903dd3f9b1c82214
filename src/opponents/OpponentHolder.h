#pragma once
// OpponentHolder: one opponent profile — who the player meets in the arena:
// a name, a level, a picture, the egg it fights with and the difficulty the
// computer plays it at. Two kinds:
//   - name-only (placeholders, random users): a level and an egg drawn
//     around the player's own level, a picture from the offline icons;
//   - full (the backend's players): level and egg as the player uploaded
//     them, the default picture until its own arrives.
// Profiles are shared (std::shared_ptr): the pool's queue, its current
// opponent and a picture download in flight may all hold one.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kav {

struct EggGuyData;

class OpponentHolder {
public:
    /// Skill of the computer fighter playing this opponent.
    float Difficulty = 0;
    /// The opponent's id at the online source; empty for placeholders.
    std::string FacebookID;
    std::string FullName;
    int Level = 0;
    EggGuyData* OpponentEggGuy = nullptr;
    /// Texture name of the profile picture.
    std::string ProfilePic;
    /// One of the pool's local placeholders (removed when the first online
    /// reply arrives; a real player may share a placeholder's name).
    bool isLocalPlaceholder = false;

    /// FullName without surrounding blanks, up to its first space.
    std::string FirstName() const;

    /// A name-only profile around the player's level: difficulty drawn, a
    /// level from max(10, L − 20) up to but not including L × 2 clamped to
    /// [20, 50] (for L of 70 and more, where that range is empty, from 50 to
    /// L − 20), one of the strongest eggs that level allows, and a random
    /// entry of `icons`.
    static std::shared_ptr<OpponentHolder> NameOnly(std::string name, const std::vector<std::string>& icons);
    /// A full profile from a checked online record (egg already resolved).
    static std::shared_ptr<OpponentHolder> Full(std::string name, int level, EggGuyData* egg, std::string facebookId);

    /// A difficulty drawn for the player's level and win ratio.
    static float GetDifficulty();
    /// The level range of a name-only profile for player level `level`:
    /// whole numbers from `low` up to but not including `high`, or (see
    /// NameOnly) from `low` to `high` both included when `inclusive`.
    struct LevelRange {
        int low = 0, high = 0;
        bool inclusive = false;
    };
    static LevelRange NameOnlyLevels(int level);

    /// Downloads the picture of `id` (ProfilePictureService); when one
    /// decodes it becomes `profile`'s ProfilePic, else the old one stays.
    /// `done(changed)` runs when the download has ended, changed or not.
    static void GetPicture(const std::shared_ptr<OpponentHolder>& profile, const std::string& id,
                           std::function<void(bool changed)> done);
};

}  // namespace kav
