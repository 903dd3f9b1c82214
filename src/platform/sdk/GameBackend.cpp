/*
 * Selects the process-wide backend, with the offline one as fallback, and implements the event's
 * attribute list. Set and Find search that list linearly by exact name, and ToText turns it into
 * JSON in the same order.
 */
#include "platform/sdk/GameBackend.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/OfflineGameBackend.h"

namespace kav {

namespace {
GameBackend* current = nullptr;

// Built on first use, so it does not depend on the initialization order of other statics.
OfflineGameBackend& Offline() {
    static OfflineGameBackend offline;
    return offline;
}
}  // namespace

GameBackend& GameBackend::Current() { return current ? *current : Offline(); }

void GameBackend::SetCurrent(GameBackend* backend) { current = backend; }

GameBackendEvent& GameBackendEvent::Set(std::string name, Value value) {
    for (Attribute& a : attributes)
        if (a.name == name) {
            // Replaced in place: setting level to 3 and then 4 leaves one attribute, 4, at its
            // original position.
            a.value = std::move(value);
            return *this;
        }
    attributes.push_back({std::move(name), std::move(value)});
    return *this;
}

const GameBackendEvent::Value* GameBackendEvent::Find(const std::string& name) const {
    // The pointer returned leads into `attributes`, so adding an attribute can invalidate it.
    for (const Attribute& a : attributes)
        if (a.name == name) return &a.value;
    return nullptr;
}

std::string GameBackendEvent::ToText() const {
    nlohmann::ordered_json j;
    j["eventKey"] = eventKey;
    // The visit assigns the value's actual type, so numbers stay JSON numbers and text becomes a
    // string.
    for (const Attribute& a : attributes) std::visit([&](const auto& v) { j[a.name] = v; }, a.value);
    // Names and values come from outside the game (a player's name); text
    // that is not UTF-8 is replaced rather than refused.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace kav
