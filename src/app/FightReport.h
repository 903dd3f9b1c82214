#pragma once
// FightReport: the state of a fight as JSON, for the report a headless run
// writes at exit (--report FILE) and for tests that read a run back:
//
//   { "scene": "GameScene01", "gameTime": 100.0,
//     "gameState": "GameRoundStarted", "gameInProgress": true,
//     "language": "Turkish",
//     "roundTimeRemaining": 71.3,
//     "match": { "mode": "Single", "round": 2, "playerWins": 1,
//                "opponentWins": 0, "matchOver": false,
//                "rounds": [ { "round": 1, "winner": "player",
//                              "decidedBy": "timeout" } ] },
//     "eggs": { "player":   { "name": "Egg Player", "race": "Chicken",
//                             "skin": "EggSkin/Chicken0", "health": 100,
//                             "maxHealth": 100, "currentEggState": "OnGroundEntered",
//                             "CurrentFlyState": "WillJump", "broken": false,
//                             "position": [5.0, -7.1] },
//               "opponent": { ... } },
//     "matchesPlayed": [ { "winner": "opponent", "playerWins": 0,
//                          "opponentWins": 2, "endedAt": 131.5 } ],
//     "ui": { "screens": [ ... ], "widgets": [ ... ] } }
//
// "round" is the round being played: once a round has ended it already
// names the next one. A part of the fight that does not exist (no match
// manager, an egg not spawned yet) is null. "matchesPlayed" lists every match
// that ended since Track() was called, oldest first (a run keeps rematching,
// so the match in "match" is often a fresh one). "ui" is what the interface
// shows (UiReport.h).

#include <nlohmann/json.hpp>

namespace kav::FightReport {

nlohmann::json Build();

/// Starts recording finished matches for "matchesPlayed" (once per process;
/// later calls do nothing).
void Track();

}  // namespace kav::FightReport
