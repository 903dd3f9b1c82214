#include "platform/ui/UiLabel.h"

#include "platform/render/RenderBackend.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace kav {

namespace {
UiLabel::Translator& TheTranslator() {
    static UiLabel::Translator translator;
    return translator;
}
}  // namespace

float UiLabel::textScale = 1.f;

void UiLabel::SetText(std::string text) {
    key_.clear();
    text_ = std::move(text);
}

void UiLabel::SetKey(std::string key) {
    key_ = std::move(key);
    text_ = Translate(key_);
}

void UiLabel::SetTranslator(Translator translator) { TheTranslator() = std::move(translator); }

std::string UiLabel::Translate(std::string_view key) {
    if (auto& t = TheTranslator()) return t(key);
    return std::string(key);
}

void UiLabel::RefreshTranslations() {
    UiSystem::ForEachWidget([](UiWidget& w) {
        if (auto* label = dynamic_cast<UiLabel*>(&w); label && !label->key_.empty()) label->text_ = Translate(label->key_);
    });
}

void UiLabel::OnEnable() {
    // A label hidden while the language changed catches up when shown.
    if (!key_.empty()) text_ = Translate(key_);
    UiWidget::OnEnable();
}

void UiLabel::Draw(UiDrawContext& ctx, const UiGeometry& g, Color c, UiDrawRecord& record) {
    record.kind = UiDrawRecord::Kind::Label;
    record.text = text_;
    if (text_.empty()) return;
    const float s = UiCanvas::Scale();
    const float fontScale = textScale > 0 ? textScale : 1.f;
    TextStyle style;
    style.size = std::max(1.f, std::round(fontSize * fontScale * s));
    style.bold = bold;
    style.outline = std::round(outline * fontScale * s);
    style.outlineColor = outlineColor;
    style.wrapWidth = maxWidth > 0 ? maxWidth * s : 0;
    style.align = pivot.x < 0.34f ? TextStyle::Align::Left : pivot.x > 0.66f ? TextStyle::Align::Right : TextStyle::Align::Center;

    const Vector2 box = ctx.backend.MeasureText(text_, style) / s;  // canvas units at scale 1
    const float objectScale = std::fabs(UiRoot::CanvasScale(transform(), canvasRoot()).y);
    float drawScale = objectScale;
    if (overflow == Overflow::ResizeFreely) {
        size = box;
    } else if (box.x > 0 && box.y > 0) {
        // Large text on one line may stand taller than the box by its scale
        // (into the margin a box of one line leaves); lines of a longer text
        // keep to the box, and nothing grows wider.
        const bool oneLine = maxWidth <= 0 && text_.find('\n') == std::string::npos;
        drawScale *= std::min({1.f, size.x / box.x, size.y * (oneLine ? fontScale : 1.f) / box.y});
    }
    if (drawScale <= 1e-4f) return;
    ctx.backend.DrawTextScaled(text_, style, UiCanvas::ToScreen(g.pivotPoint), drawScale, c, pivot, g.rotation, ctx.layer);
    // What was drawn: the text's own box.
    UiGeometry shown = Geometry();
    record.center = shown.center;
    record.size = shown.size;
}

}  // namespace kav
