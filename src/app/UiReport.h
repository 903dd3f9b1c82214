#pragma once
// UiReport: what the interface shows now, as JSON — the "ui" part of the
// run's report (FightReport), so a script's author or a test can read the
// screen back by name:
//
//   { "screens": [ { "name": "FightHud", "kind": "root", "alpha": 1.0 },
//                  { "name": "PlayerHealthFrame", "kind": "panel",
//                    "alpha": 1.0, "depth": 1 }, ... ],
//     "widgets": [ { "name": "SuperButton", "kind": "sprite",
//                    "screen": "FightHud", "sprite": "hud/super_button",
//                    "position": [520.0, -264.0], "size": [119.0, 119.0],
//                    "alpha": 0.3, "enabled": false },
//                  { "name": "SuperButtonText", "kind": "label",
//                    "text": "SUPER", ... }, ... ] }
//
// "widgets" lists every widget a player would see (UiLookup::HiddenReason
// empty) in drawing order, bottom first: its object's name, "kind" ("label",
// "sprite", "texture" or "widget"), the screen it belongs to (its nearest
// panel, else its root; "" with neither), "text" for a label (as it shows
// now, translated), "sprite" for a sprite or texture (the texture's name, ""
// for a plain colour), "position" (the centre of its rectangle) and "size"
// in canvas units (virtual pixels, origin at the screen's centre, y up, 768
// high), its final "alpha", and "enabled" (UiLookup::IsEnabled).
// "screens" lists the roots and panels those widgets belong to, in the order
// their first widget is drawn, with their final alpha (and a panel's depth).
//
// Walks every live widget: built when a report is written, never per frame.

#include <nlohmann/json.hpp>

namespace kav::UiReport {

nlohmann::json Build();

}  // namespace kav::UiReport
