#include "platform/render/PaintedArt.h"

#include <memory>

#include "platform/engine/Resources.h"

namespace kav::PaintedArt {

void Register(std::span<const Entry> entries) {
    for (const Entry& e : entries) {
        auto paint = e.paint;
        Resources::Register<RgbaImage>(e.name, [paint] { return std::make_shared<RgbaImage>(paint()); });
    }
}

std::vector<std::string> Names(std::span<const Entry> entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.emplace_back(e.name);
    return names;
}

RgbaImage Paint(std::span<const Entry> entries, const std::string& name) {
    for (const Entry& e : entries)
        if (name == e.name) return e.paint();
    return {};
}

}  // namespace kav::PaintedArt
