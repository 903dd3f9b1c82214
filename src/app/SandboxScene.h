#pragma once
// "Sandbox": a few bodies on a floor; a tap pushes the body under the finger.
// Shows that the window, input and physics work.

namespace kav {

void RegisterSandboxScene();

}  // namespace kav
