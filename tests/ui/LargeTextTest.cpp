// Large text: every label's font grows by the text scale, yet a label that
// keeps to its box never draws wider than it, and wrapped lines never taller.

#include "UiFixture.h"

#include <string>

#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"

namespace kav::test {
namespace {

constexpr float LARGE = 1.25f;

class LargeText : public UiTest {
protected:
    void TearDown() override {
        UiLabel::textScale = 1;
        UiTest::TearDown();
    }
    UiLabel* Boxed(const std::string& name, float y, const std::string& text, Vector2 box, float maxWidth = 0) {
        auto* l = Make(name, {0, y})->AddComponent<UiLabel>();
        l->overflow = UiLabel::Overflow::ShrinkContent;
        l->fontSize = 36;
        l->size = box;
        l->maxWidth = maxWidth;
        l->SetText(text);
        return l;
    }
    /// The size the label's text was drawn at, canvas units.
    Vector2 Drawn(const std::string& text) {
        for (const HeadlessBackend::DrawnText& t : backend.lastFrameTexts())
            if (t.text == text) return t.size / UiCanvas::Scale();
        ADD_FAILURE() << "\"" << text << "\" was not drawn";
        return {};
    }
};

TEST_F(LargeText, GrowsEveryLabelButNeverPastWhatItsBoxAllows) {
    const std::string shortLine = "Go", longLine = "A caption far too long for its box";
    const std::string wrapped = "Several words that wrap onto more lines than the box can hold";
    Boxed("Short", 200, shortLine, {400, 44});
    Boxed("Long", 0, longLine, {160, 44});
    Boxed("Wrapped", -200, wrapped, {220, 90}, 220);
    Frames(1);
    const Vector2 shortNormal = Drawn(shortLine), longNormal = Drawn(longLine), wrappedNormal = Drawn(wrapped);

    UiLabel::textScale = LARGE;
    Frames(1);
    const Vector2 shortLarge = Drawn(shortLine);
    EXPECT_NEAR(shortLarge.y, shortNormal.y * LARGE, 2.f) << "a short line grows by the whole scale";
    EXPECT_LE(shortLarge.y, 44 * LARGE + 1);
    EXPECT_LE(Drawn(longLine).x, 160 + 1) << "never wider than the box";
    EXPECT_NEAR(Drawn(longLine).x, longNormal.x, 2.f);
    EXPECT_LE(Drawn(wrapped).y, 90 + 1) << "wrapped lines keep to the box";
    EXPECT_LE(wrappedNormal.y, 90 + 1);
}

}  // namespace
}  // namespace kav::test
