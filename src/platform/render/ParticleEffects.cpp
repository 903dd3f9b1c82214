/*
 * Keeps the named particle effects in one process-wide library and turns them into pooled objects.
 * Content enters through LoadText, which LoadFile calls with a file's bytes; Find, Systems and
 * Names first make sure the default file has been tried. Spawn gets the template from Find, takes
 * an object from its pool, then places, clears and plays it in that order. The template's build
 * function leads back to Build, which makes one object per particle system from the settings
 * stored at that moment.
 */
#include "platform/render/ParticleEffects.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Template.h"
#include "platform/render/ParticleEffectReader.h"
#include "platform/render/ParticleSystem.h"

#ifndef KAVRONA_ASSETS_DIR
#define KAVRONA_ASSETS_DIR "assets"
#endif

namespace kav::ParticleEffects {

namespace {

struct Effect {
    std::vector<ParticleSettings> systems;
    Template tmpl;
    bool looping = false;
};

struct Library {
    std::map<std::string, Effect> effects;
    bool defaultRead = false;
    std::set<std::string> reportedMissing;
};

Library& Lib() {
    static Library lib;
    return lib;
}

GameObject* Build(const std::string& name) {
    auto it = Lib().effects.find(name);
    if (it == Lib().effects.end() || it->second.systems.empty()) return nullptr;
    const auto& systems = it->second.systems;
    GameObject* root = GameObject::Create(name);
    root->AddComponent<ParticleSystem>(systems[0]);
    for (size_t i = 1; i < systems.size(); ++i) {
        GameObject* child = GameObject::Create(systems[i].name, &root->transform);
        // Only children use their offset; systems[0] sits on the root, which Spawn places.
        child->transform.SetLocalPosition(systems[i].offset);
        child->AddComponent<ParticleSystem>(systems[i]);
    }
    return root;
}

void ReadDefaultOnce() {
    if (Lib().defaultRead) return;
    // Set before the read, so a missing file is tried and logged once, not at every lookup.
    Lib().defaultRead = true;
    LoadFile(DefaultFile());
}

}  // namespace

std::string DefaultFile() { return std::string(KAVRONA_ASSETS_DIR) + "/effects.json"; }

int LoadFile(const std::string& path) {
    Lib().defaultRead = true;  // a file read by hand replaces the default one
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read the effects file {}", path);
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

int LoadText(const std::string& text, const std::string& sourceName) {
    Lib().defaultRead = true;
    int read = 0;
    for (auto& [name, systems] : ParticleEffectReader::Read(text, sourceName)) {
        // A known name keeps its map node, so a Template pointer from an earlier Find stays valid
        // across loads. A name met twice counts twice, and the later one wins.
        Effect& e = Lib().effects[name];
        e.systems = std::move(systems);
        e.looping = false;
        for (const auto& sys : e.systems) e.looping = e.looping || sys.looping;
        e.tmpl.name = name;
        e.tmpl.build = [name = name] { return Build(name); };
        ++read;
    }
    return read;
}

const Template* Find(const std::string& name) {
    ReadDefaultOnce();
    auto it = Lib().effects.find(name);
    if (it == Lib().effects.end()) {
        if (Lib().reportedMissing.insert(name).second) Log::Error("Effect not found: {}", name);
        return nullptr;
    }
    return &it->second.tmpl;
}

std::vector<ParticleSettings> Systems(const std::string& name) {
    ReadDefaultOnce();
    auto it = Lib().effects.find(name);
    return it == Lib().effects.end() ? std::vector<ParticleSettings>{} : it->second.systems;
}

GameObject* Spawn(const std::string& name, Vector3 position, Transform* parent, bool play) {
    const Template* t = Find(name);
    if (!t) return nullptr;
    Pool::CreatePool(*t);
    GameObject* o = Pool::Spawn(*t, {0, 0, 0}, 0, parent);
    if (!o) return nullptr;
    if (parent) o->transform.SetLocalPosition(position);
    else o->transform.SetPosition(position);
    auto* root = o->GetComponent<ParticleSystem>();
    if (!root) return o;
    // Drops particles emitted before the object was placed, on children too; Clear leaves the
    // playing state as it is.
    root->Clear(true);
    // One looping system is enough to keep the whole effect out of the pool. Only the root gets
    // the flag, since its CheckDone also waits for the children.
    root->recycleWhenDone = !Lib().effects[name].looping;
    if (play) root->Play(true);
    return o;
}

std::vector<std::string> Names() {
    ReadDefaultOnce();
    std::vector<std::string> out;
    for (const auto& [name, e] : Lib().effects) out.push_back(name);
    return out;
}

void ClearForTests() {
    // This frees the templates, so pointers from Find must not be used afterwards.
    Lib().effects.clear();
    Lib().defaultRead = false;
    Lib().reportedMissing.clear();
}

}  // namespace kav::ParticleEffects
