/*
 * Shows every named particle effect on a grid of labelled tiles and keeps the short ones going.
 * BuildGallery sizes the camera to the grid, then sorts the effects: one with a looping system is
 * spawned once and left alone, the others go into the behaviour's oneShots. From 0.1 s on, a
 * repeating timer spawns that whole list anew each period and plays the next sound.
 */
#include "app/EffectsGalleryScene.h"

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace kav {

namespace {

constexpr int COLUMNS = 6;
constexpr float SPACING = 4.5f;
constexpr float REPLAY_PERIOD = 1.0f;
/// Each tile's name, along its bottom edge (world units).
constexpr float LABEL_SIZE = 0.42f;
// 4.5 * 0.5 - 0.5 = 1.75 below the tile's centre. The tile is 4.2 high, so its edge is at 2.1 and
// the label sits 0.35 inside it.
constexpr float LABEL_FROM_CENTRE = SPACING * 0.5f - 0.5f;

/// Plays the one-shot effects again and again, and a game sound with each round.
class EffectsGallery : public Behaviour {
public:
    // Effect name and world position. BuildGallery fills it after adding the component; Replay
    // reads it afresh in each round.
    std::vector<std::pair<std::string, Vector3>> oneShots;

protected:
    void Start() override {
        InvokeRepeating("Replay", 0.1f, REPLAY_PERIOD, [this] { Replay(); });
    }

private:
    void Replay() {
        for (const auto& [name, at] : oneShots) {
            GameObject* o = ParticleEffects::Spawn(name, at);
            // Without an object or a ParticleSystem there is nothing to emit from, and the effect
            // is passed over.
            if (auto* ps = o ? o->GetComponent<ParticleSystem>() : nullptr; ps && ps->particleCount() == 0)
                ps->Emit(12);  // effects that only emit on demand (shell pieces)
        }
        static const char* sounds[] = {"fx/jump", "fx/kick1", "fx/egg_hit_light1", "fx/head_block", "fx/egg_hit_heavy1",
                                       "fx/shell_break", "fx/coin1", "fx/bar_full"};
        // One sound per round, not per effect. With eight sounds, the ninth round starts again at
        // the first.
        Audio::PlayOneShot(Audio::Clip(sounds[round_++ % std::size(sounds)]), 0.6f);
    }
    unsigned round_ = 0;
};

void BuildGallery(Scene&) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Bytes(70, 110, 150);

    auto* gallery = GameObject::Create("Gallery")->AddComponent<EffectsGallery>();
    std::vector<std::string> names = ParticleEffects::Names();
    // Rounds up, so a part-filled last row counts: 13 names give (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(names.size()) + COLUMNS - 1) / COLUMNS;
    // Half the grid's height plus a margin of 1: three rows give 7.75.
    cam->orthographicSize = rows * SPACING * 0.5f + 1;
    camObj->transform.SetPosition({0, 0, -10});
    for (size_t i = 0; i < names.size(); ++i) {
        // Index 7 is column 1, row 1. Positions are centred on the origin: the columns run from x
        // = 11.25 down to -11.25.
        const int col = static_cast<int>(i) % COLUMNS, row = static_cast<int>(i) / COLUMNS;
        // Screen right is world −x: the first column is on the left of the screen.
        Vector3 at{(COLUMNS - 1) * SPACING * 0.5f - col * SPACING, (rows - 1) * SPACING * 0.5f - row * SPACING, 0};
        auto* tile = GameObject::Create("Tile " + names[i])->AddComponent<MeshRenderer>();
        // Farther from the camera at z -10 than the effect at z 0, so the tile is its background.
        tile->transform().SetPosition({at.x, at.y, 1});
        tile->size = {SPACING - 0.3f, SPACING - 0.3f};
        tile->sortingOrder = -10;
        tile->material().color = (col + row) % 2 ? Color::Bytes(60, 96, 132) : Color::Bytes(52, 86, 120);
        // The effect's name, under it, so a look at the gallery tells which is which.
        auto* label = GameObject::Create("Label " + names[i])->AddComponent<TextMesh>();
        label->transform().SetPosition({at.x, at.y - LABEL_FROM_CENTRE, 0.5f});
        label->text = names[i];
        label->characterSize = LABEL_SIZE;
        label->style.outline = 2;
        label->sortingOrder = 1000;
        const auto systems = ParticleEffects::Systems(names[i]);
        bool looping = false;
        // A single looping system is enough to keep the effect out of the replay list, where each
        // round would add another endless copy.
        for (const auto& s : systems) looping = looping || s.looping;
        if (looping) ParticleEffects::Spawn(names[i], at);
        else gallery->oneShots.emplace_back(names[i], at);
    }
}

}  // namespace

void RegisterEffectsGalleryScene() { SceneManager::Register("EffectsGallery", 101, BuildGallery); }

}  // namespace kav
