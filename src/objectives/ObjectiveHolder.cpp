/*
 * Turns an objective's authored numbers and a player level into a target, a reward and the text on
 * its card. TargetFor works in 64-bit integers: TruncToInt brings each float piece into the int32
 * range, LevelTerm supplies the level's share, and a switch on the kind combines and bounds them.
 * Reward and GetFormatedDescription read the record's own fields, so the level, target and race
 * must be set before they are called. The remaining functions convert kinds and groups to and from
 * names or stored numbers, and report unknown input with an empty result.
 */
#include "objectives/ObjectiveHolder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Localization.h"
#include "core/SavedStateKeys.h"
#include "platform/base/Log.h"

namespace kav {

namespace {

constexpr std::int64_t INT32_MAX_64 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t INT32_MIN_64 = std::numeric_limits<std::int32_t>::min();

// trunc(x) as an int32. A value beyond the int32 range has no meaning as a
// target piece (converting it would be undefined behaviour), so it is held at
// the nearest limit, and NaN reads as 0; both are logged with what it was.
std::int64_t TruncToInt(float x, std::string_view what, ObjectiveHolder::ObjTypes type) {
    // NaN has to be caught first: it compares false with both limits below and would reach the
    // cast.
    if (std::isnan(x)) {
        Log::Error("Objective {}: {} is not a number; using 0", ObjectiveHolder::TypeName(type), what);
        return 0;
    }
    const double t = std::trunc(static_cast<double>(x));
    // The comparison is made in double because float cannot hold 2147483647 exactly; it would
    // round up to 2147483648 and let that value through. Infinities end at a limit here too.
    if (t > static_cast<double>(INT32_MAX_64) || t < static_cast<double>(INT32_MIN_64)) {
        Log::Error("Objective {}: {} {} is outside the int range; using the nearest limit",
                   ObjectiveHolder::TypeName(type), what, x);
        return t > 0 ? INT32_MAX_64 : INT32_MIN_64;
    }
    return static_cast<std::int64_t>(t);
}

// trunc(L / D), the level term of most targets. A zero divider would give an
// infinite term; the level then adds nothing.
std::int64_t LevelTerm(float divider, std::int32_t level, ObjectiveHolder::ObjTypes type) {
    if (divider == 0.0f) {
        Log::Error("Objective {}: ValueDivider is 0; the level adds nothing to the target",
                   ObjectiveHolder::TypeName(type));
        return 0;
    }
    return TruncToInt(static_cast<float>(level) / divider, "level / ValueDivider", type);
}

// 48 gives 9 remainder 3, so q becomes 10 and the result 50; 45 stays 45. For a negative x the
// division already truncates upward, so -7 gives -5.
std::int64_t RoundToFive(std::int64_t x) {
    // ceiling(x / 5) × 5, exact for whole numbers of either sign.
    std::int64_t q = x / 5;
    if (x % 5 > 0) ++q;
    return q * 5;
}

// Level 27 gives 20 and level 9 gives 0, so the coin target moves only when a new ten is reached.
std::int64_t RoundDownToTen(std::int32_t x) {
    return static_cast<std::int64_t>(std::floor(static_cast<float>(x) / 10.0f)) * 10;
}

}  // namespace

ObjectiveHolder::RewardTypes ObjectiveHolder::RewardType() const {
    return ObjectiveType == ObjectiveGroupType::Daily ? RewardTypes::Energy : RewardTypes::Gold;
}

std::int32_t ObjectiveHolder::Reward() const {
    const std::int64_t level = LevelStarted;
    // Given at level 27, a daily objective pays 27 / 10 + 5 = 7 and a regular one 28 / 10 * 200 +
    // 2000 = 2400. The + 1 makes the regular reward step up at levels 9, 19 and so on. The 64-bit
    // level keeps the sum and product from overflowing before the clamp.
    const std::int64_t reward =
        ObjectiveType == ObjectiveGroupType::Daily ? level / 10 + 5 : (level + 1) / 10 * 200 + 2000;
    return static_cast<std::int32_t>(std::clamp(reward, INT32_MIN_64, INT32_MAX_64));
}

std::int32_t ObjectiveHolder::TargetFor(ObjTypes type, float valueConst, float valueDivider, std::int32_t level) {
    const std::int64_t c = TruncToInt(valueConst, "ValueConst", type);
    std::int64_t target = 0;
    switch (type) {
        case ObjTypes::CollectXCoins:
            // Here the divider multiplies: the target grows by D for every ten levels.
            target = c + TruncToInt(valueDivider * static_cast<float>(RoundDownToTen(level)), "coin step", type);
            break;
        case ObjTypes::WinWithLessHeathThanX:
        case ObjTypes::LoseRoundToOpponentWithXHealth:
            // These targets shrink as the level rises, but not below 5. With ValueConst 50 and
            // ValueDivider 10, level 27 gives 50 - 2 = 48, rounded up to 50.
            target = RoundToFive(std::max<std::int64_t>(5, c - LevelTerm(valueDivider, level, type)));
            break;
        case ObjTypes::WinUnderXSeconds:
            target = std::max<std::int64_t>(20, c - LevelTerm(valueDivider, level, type));
            break;
        case ObjTypes::DontDealDamageForXSeconds:
        case ObjTypes::AirTime:
            // The cap also applies to ValueConst itself: a base above 60 yields 60 at level 0.
            target = std::min<std::int64_t>(60, c + LevelTerm(valueDivider, level, type));
            break;
        default:
            target = c + LevelTerm(valueDivider, level, type);
            break;
    }
    // A target of 0 or less would be done the moment it is given.
    if (target < 1) {
        Log::Error("Objective {}: target {} at level {} is below 1; using 1", TypeName(type), target, level);
        return 1;
    }
    return static_cast<std::int32_t>(std::min(target, INT32_MAX_64));
}

std::string ObjectiveHolder::GetFormatedDescription() const {
    std::string text = Localization::Get(TypeName(Type));
    auto replaceAll = [&text](std::string_view from, const std::string& to) {
        // The search resumes after the inserted text, so a replacement that contained its own
        // placeholder could not loop forever.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("{value1}", std::to_string(value1));
    replaceAll("{value2}", std::to_string(value2));
    const std::string raceName = Localization::Get(RaceTypeName(eggRaceValue));
    replaceAll("{eggRaceValue}", raceName);
    if (ObjectiveType != ObjectiveGroupType::Daily) return text;
    return Localization::Format(Localization::Get("{0} with a {1} egg!"), {text, raceName});
}

std::string_view ObjectiveHolder::TypeName(ObjTypes type) {
    const auto names = SavedStateKeys::ObjTypeNames();
    const auto i = static_cast<std::int64_t>(type);
    if (i < 0 || i >= static_cast<std::int64_t>(names.size())) return {};
    return names[static_cast<std::size_t>(i)];
}

std::optional<ObjectiveHolder::ObjTypes> ObjectiveHolder::TypeFromName(std::string_view name) {
    const auto names = SavedStateKeys::ObjTypeNames();
    // The index becomes the kind, so the name table must stay in the order of the enumeration's
    // values.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<ObjTypes>(i);
    return std::nullopt;
}

std::optional<ObjectiveHolder::ObjTypes> ObjectiveHolder::TypeFromValue(std::int64_t value) {
    // The range is checked on the full 64-bit value before the cast; narrowing first could turn
    // 4294967296 into 0, a valid kind.
    if (value < 0 || value >= OBJ_TYPE_COUNT) return std::nullopt;
    return static_cast<ObjTypes>(value);
}

std::string_view ObjectiveHolder::GroupName(ObjectiveGroupType group) {
    switch (group) {
        case ObjectiveGroupType::Daily: return "Daily";
        case ObjectiveGroupType::Social: return "Social";
        case ObjectiveGroupType::Main: return "Main";
    }
    return {};
}

std::optional<ObjectiveHolder::ObjectiveGroupType> ObjectiveHolder::GroupFromName(std::string_view name) {
    // Comparing through GroupName keeps the spellings in one place, but a new group must be added
    // to this list as well or its name will not be recognised.
    for (auto g : {ObjectiveGroupType::Daily, ObjectiveGroupType::Social, ObjectiveGroupType::Main})
        if (GroupName(g) == name) return g;
    return std::nullopt;
}

}  // namespace kav
