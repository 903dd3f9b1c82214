// Vibration requests as the machine's haptics device receives them: each
// type's vibration (the waveforms segment by segment as time goes on), and the
// player's switch and the request that asks for nothing.

#include <gtest/gtest.h>

#include "core/HapticManager.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"

namespace kav {
namespace {

using Request = RecordingHaptics::Request;
using Type = HapticManager::HapticTypes;

class HapticManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        HapticManager::ResetForTests();
        Haptics::SetDevice(&haptics);
        Time::realtimeSinceStartup = 100;
    }
    void TearDown() override {
        Haptics::SetDevice(nullptr);
        HapticManager::ResetForTests();
        Prefs::Close();
    }
    // The device's requests after the clock moved on to `seconds` past the start.
    std::vector<std::pair<int, int>> After(double seconds) {
        Haptics::Device().Update(100 + seconds);
        std::vector<std::pair<int, int>> got;
        for (const Request& r : haptics.requests) got.emplace_back(r.milliseconds, r.amplitude);
        return got;
    }

    RecordingHaptics haptics;
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(HapticManagerTest, EachTypeVibratesWithItsLengthsAndStrengthsTheWaveformsOneSegmentAtATime) {
    struct Case {
        Type type;
        Pairs atOnce;     // (milliseconds, amplitude)
        double later;     // seconds after the request
        Pairs byThen;
    };
    const Case cases[] = {
        {Type::LightImpact, {{20, 40}}, 1, {{20, 40}}},
        {Type::Selection, {{20, 40}}, 1, {{20, 40}}},
        {Type::MediumImpact, {{35, 100}}, 1, {{35, 100}}},
        {Type::HeavyImpact, {{50, 200}}, 1, {{50, 200}}},
        // Off 0, on 20 at 40, off 20, on 50 at 200: the second starts 40 ms in.
        {Type::Success, {{20, 40}}, 0.039, {{20, 40}}},
        {Type::Success, {{20, 40}}, 0.040, {{20, 40}, {50, 200}}},
        {Type::Warning, {{50, 200}}, 0.070, {{50, 200}, {35, 100}}},
        {Type::Failure, {{35, 100}}, 0.2, {{35, 100}, {35, 100}, {50, 200}, {20, 40}}},
        {Type::Failure, {{35, 100}}, 0.109, {{35, 100}, {35, 100}}},
        {Type::None, {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " at " << c.later);
        haptics.requests.clear();
        Haptics::Device().Cancel();
        HapticManager::Haptic(c.type);
        EXPECT_EQ(After(0), c.atOnce);
        EXPECT_EQ(After(c.later), c.byThen);
    }
}

TEST_F(HapticManagerTest, TheSwitchAndTheRegularVibrateFlagSilenceEveryRequest) {
    HapticManager::Haptic(Type::HeavyImpact, true);
    EXPECT_TRUE(haptics.requests.empty());

    // Stored 0: disabled (1 is enabled, absent is enabled).
    Prefs::Plain().SetInt(HapticManager::DISABLED_KEY, 0);
    HapticManager::ResetForTests();
    HapticManager::Haptic(Type::Success);
    EXPECT_TRUE(After(1).empty());
    HapticManager::SetIsDisabled(false);
    EXPECT_EQ(Prefs::Plain().GetInt(HapticManager::DISABLED_KEY, 0), 1);
    HapticManager::Haptic(Type::HeavyImpact);
    EXPECT_EQ(After(0), (Pairs{{50, 200}}));
}

TEST_F(HapticManagerTest, ACancelDropsTheRestOfAWaveformAndANewOneReplacesIt) {
    HapticManager::Haptic(Type::Failure);
    Haptics::Device().Cancel();
    EXPECT_EQ(haptics.cancels, 1);
    EXPECT_EQ(After(1), (Pairs{{35, 100}}));
    haptics.requests.clear();
    HapticManager::Haptic(Type::Failure);
    HapticManager::Haptic(Type::Success);
    EXPECT_EQ(After(1), (Pairs{{35, 100}, {20, 40}, {50, 200}}));
}

}  // namespace
}  // namespace kav
