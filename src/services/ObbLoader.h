#pragma once
// ObbLoader: the start scene's one job. On Android (the engine and the
// expansion-file downloader both say so) it makes sure the store's expansion
// files are present before going on:
//   - no expansion-file folder (external storage unavailable): logs
//     "External storage is not available!" and stays in the start scene;
//   - the main or the patch file missing: starts the fetch, then checks every
//     CHECK_SECONDS whether the test resource TEST_RESOURCE loads, and loads
//     scene index 1 as soon as it does;
//   - both files present: loads scene index 1 at once.
// Every other platform has no expansion files: scene index 1 loads at once.
//
// Main thread only.

#include "platform/engine/Behaviour.h"

namespace kav {

class ObbLoader : public Behaviour {
public:
    static constexpr int NEXT_SCENE_INDEX = 1;
    static constexpr float CHECK_SECONDS = 0.5f;
    /// A template that only the expansion files hold.
    static constexpr const char* TEST_RESOURCE = "01Character01";

protected:
    void Start() override;

private:
    /// Waits in CHECK_SECONDS steps until TEST_RESOURCE loads, then goes on.
    Routine WaitForExpansionFiles();
};

}  // namespace kav
