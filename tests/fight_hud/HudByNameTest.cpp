// The fight HUD driven and read back by name, as scripts and reports see it:
// a scripted `tap @SuperButton` fires the player's power when the button is
// lit and stops the script when it is not, and the report's "ui" follows the
// button as it lights up.

#include "fight/FightHarness.h"

#include "app/FightReport.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "powers/EggSuperPowerController.h"

#include <fmt/format.h>

using namespace kav;
using kav::test::FightHarness;

namespace {

const nlohmann::json* Listed(const nlohmann::json& report, const std::string& name) {
    for (const nlohmann::json& w : report["ui"]["widgets"])
        if (w["name"] == name) return &w;
    return nullptr;
}

bool ButtonLit() {
    GameObject* face = GameObject::Find("SuperButton");
    UiButton* button = face ? face->GetComponent<UiButton>() : nullptr;
    return button && button->isEnabled();
}

}  // namespace

TEST(HudByName, AScriptedTapOnTheLitSuperButtonFiresThePowerAndOnADimOneStopsTheScript) {
    struct Case {
        const char* what;
        float superBar;
        bool fires;
    };
    for (Case c : {Case{"full bar", 1.f, true}, Case{"half bar", 0.5f, false}}) {
        SCOPED_TRACE(c.what);
        FightHarness h;
        ASSERT_TRUE(h.Load());
        ASSERT_TRUE(h.RunUntilRoundStarted());
        EggController* egg = h.player();
        ASSERT_NE(egg, nullptr);
        egg->SuperComboFillPercent = c.superBar;
        h.RunFor(1);
        ASSERT_EQ(ButtonLit(), c.fires);
        ASSERT_FALSE(EggSuperPowerController::PowerActive);

        const double at = Time::time + 0.5;
        ASSERT_TRUE(h.input().Parse(fmt::format("{:.3f} tap @SuperButton\n", at), "hud script"));
        h.RunFor(0.75f);
        auto* powers = egg->gameObject()->GetComponent<EggSuperPowerController>();
        ASSERT_NE(powers, nullptr);
        EXPECT_EQ(egg->UsedSuperPower, c.fires);
        EXPECT_EQ(powers->SuperPowerUseCount, c.fires ? 1 : 0);
        EXPECT_EQ(bool(EggSuperPowerController::PowerActive), c.fires);
        EXPECT_EQ(h.input().failed(), !c.fires);
        if (!c.fires) {
            EXPECT_NE(h.input().failure().find("@SuperButton: it is disabled"), std::string::npos) << h.input().failure();
        }
    }
}

TEST(HudByName, TheReportListsWhatTheHudShowsAndFollowsTheSuperButtonLightingUp) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EggController* egg = h.player();
    ASSERT_NE(egg, nullptr);
    egg->SuperComboFillPercent = 0.5f;
    h.RunFor(1.5f);

    const nlohmann::json dim = FightReport::Build();
    const nlohmann::json* button = Listed(dim, "SuperButton");
    ASSERT_NE(button, nullptr) << dim["ui"].dump(1);
    EXPECT_EQ((*button)["sprite"], "hud/super_button");
    EXPECT_NEAR((*button)["alpha"].get<double>(), 0.3, 1e-3);
    EXPECT_EQ((*button)["enabled"], false);
    const nlohmann::json* caption = Listed(dim, "SuperButtonText");
    ASSERT_NE(caption, nullptr);
    auto* label = GameObject::Find("SuperButtonText")->GetComponent<UiLabel>();
    EXPECT_FALSE(label->text().empty());
    EXPECT_EQ((*caption)["text"], label->text());  // whatever the label shows now, in the language in use
    EXPECT_EQ((*caption)["enabled"], false) << "a finger on the caption lands on the dim button";
    EXPECT_EQ(Listed(dim, "SuperButtonGlow"), nullptr);
    // Only what a player sees: no round won yet, the curtain faded away.
    EXPECT_EQ(Listed(dim, "Player1Win1"), nullptr);
    EXPECT_EQ(Listed(dim, "FadeCurtain"), nullptr);
    // Canvas units: the clock stands in the middle of the top edge, whatever the window.
    const nlohmann::json* clock = Listed(dim, "ClockDial");
    ASSERT_NE(clock, nullptr);
    EXPECT_NEAR((*clock)["position"][0].get<double>(), 0, 1e-6);
    EXPECT_GT((*clock)["position"][1].get<double>(), 768 / 2 - 100);
    bool hudListed = false;
    for (const nlohmann::json& s : dim["ui"]["screens"]) hudListed |= s["name"] == "FightHud" && s["kind"] == "root";
    EXPECT_TRUE(hudListed) << dim["ui"]["screens"].dump();

    egg->SuperComboFillPercent = 1;
    h.RunFor(1.5f);
    const nlohmann::json lit = FightReport::Build();
    button = Listed(lit, "SuperButton");
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR((*button)["alpha"].get<double>(), 1, 1e-3);
    EXPECT_EQ((*button)["enabled"], true);
    EXPECT_EQ((*Listed(lit, "SuperButtonText"))["enabled"], true);
    EXPECT_NE(Listed(lit, "SuperButtonGlow"), nullptr);
    // The same screen reads the same twice: the order is the drawing order.
    EXPECT_EQ(FightReport::Build()["ui"], lit["ui"]);
}
