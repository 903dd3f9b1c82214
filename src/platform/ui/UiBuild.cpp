/*
 * Creates objects already parented and placed in their parent's local space. Sprite builds on
 * Child and then fills in the component it added.
 */
#include "platform/ui/UiBuild.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiSprite.h"

namespace kav::UiBuild {

GameObject* Child(GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* o = GameObject::Create(name, &parent->transform);
    o->transform.SetLocalPosition({at.x, at.y, 0});
    return o;
}

UiSprite* Sprite(GameObject* parent, const std::string& name, const char* texture, Vector2 at, Vector2 size,
                 int depth, Color color) {
    auto* s = Child(parent, name, at)->AddComponent<UiSprite>();
    // A null pointer becomes an empty name, since assigning null to a std::string is undefined.
    s->textureName = texture ? texture : "";
    s->size = size;
    s->depth = depth;
    s->color = color;
    return s;
}

}  // namespace kav::UiBuild
