#pragma once
// EggCrackMark: the star of cracks a breaking egg leaves in the air where it
// broke (template "EggCrackMark", pooled). It shows at once and fades out
// over FADE_SECONDS, then goes back to its pool. Its picture is generated
// art ("fx/crack_mark").

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

namespace kav {

class GameObject;

namespace EggCrackMark {

inline constexpr const char* TEXTURE = "fx/crack_mark";
inline constexpr float SIZE = 3.2f;
inline constexpr float FADE_SECONDS = 1.2f;

GameObject* Build();
/// Takes a mark from its pool at `position` and starts its fade.
GameObject* Show(Vector3 position);
RgbaImage Paint();
/// Makes the picture known to the renderers (idempotent).
void RegisterTexture();

}  // namespace EggCrackMark
}  // namespace kav
