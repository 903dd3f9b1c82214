#pragma once
// ObbLoader: the start scene's one job. On Android it would make sure the
// store's expansion files are present first; every other platform has none,
// so it loads scene index 1 (the loading scene) at once.
//
// Main thread only.

#include "platform/engine/Behaviour.h"

namespace kav {

class ObbLoader : public Behaviour {
public:
    static constexpr int NEXT_SCENE_INDEX = 1;

protected:
    void Start() override;
};

}  // namespace kav
