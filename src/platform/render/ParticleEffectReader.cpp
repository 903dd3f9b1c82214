/*
 * Turns JSON text into named lists of particle settings. Read checks the size and outer form of
 * the text, then makes a Reader for each effect, whose System method fills one ParticleSettings
 * from one JSON object. The typed field methods write their output only once the value has passed
 * its check, so a missing field or a wrong type leaves what was there and the rest of the effect
 * still loads. Text that fails as a whole gives an empty result, and problems go to the log.
 */
#include "platform/render/ParticleEffectReader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace kav {

namespace {

using json = nlohmann::json;

// Limits on what one file can ask for; 1 << 20 is 1048576 bytes, and a text of exactly that size
// is still read.
constexpr size_t MAX_FILE_BYTES = 1 << 20;
constexpr int MAX_JSON_DEPTH = 16;
constexpr int MAX_PARTICLES_PER_SYSTEM = 4096;
constexpr size_t MAX_BURSTS = 64;
constexpr float MAX_RATE = 10000;

// Numbers of the file as the settings hold them: finite and within a range
// no effect needs to leave, so a wild value cannot overflow a conversion.
float F(const json& v) {
    // get<double> throws on a value that is not a number, so callers test the type first. The
    // clamp happens while the value is still a double: 1e300 becomes 1000000 before it is narrowed
    // to float.
    double d = v.get<double>();
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1e6, 1e6)) : 0.f;
}
int I(const json& v) {
    // Going through double lets 5000000000, which an int cannot hold, end as 1000000. A fraction
    // would be cut off, but the callers here pass whole numbers only.
    double d = v.get<double>();
    return std::isfinite(d) ? static_cast<int>(std::clamp(d, -1e6, 1e6)) : 0;
}

// Reads one effect's fields; a bad value is reported and left at its default.
class Reader {
public:
    Reader(std::string source, std::string effect) : source_(std::move(source)), effect_(std::move(effect)) {}

    void Bad(const std::string& field, const json& value) const {
        Log::Error("{}: effect \"{}\": bad {} ({}); default kept", source_, effect_, field, value.dump());
    }

    bool Number(const json& j, const char* field, float& out) const {
        if (!j.contains(field)) return false;
        if (!j[field].is_number()) {
            Bad(field, j[field]);
            return false;
        }
        out = F(j[field]);
        return true;
    }
    void Int(const json& j, const char* field, int& out) const {
        if (!j.contains(field)) return;
        // A number written as 3.0 is a float to the JSON library and is refused here; whole-number
        // fields must be written without a decimal point.
        if (!j[field].is_number_integer()) return Bad(field, j[field]);
        out = I(j[field]);
    }
    void Bool(const json& j, const char* field, bool& out) const {
        if (!j.contains(field)) return;
        if (!j[field].is_boolean()) return Bad(field, j[field]);
        out = j[field].get<bool>();
    }
    void Range(const json& j, const char* field, FloatRange& out) const {
        if (!j.contains(field)) return;
        const json& v = j[field];
        // A lone number stands for the whole range; a pair is passed on in the order the file
        // gives it.
        if (v.is_number()) out = FloatRange(F(v));
        else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            out = FloatRange(F(v[0]), F(v[1]));
        else Bad(field, v);
    }
    void Vec2(const json& j, const char* field, Vector2& out) const {
        if (!j.contains(field)) return;
        const json& v = j[field];
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            out = {F(v[0]), F(v[1])};
        else Bad(field, v);
    }
    void Vec3(const json& j, const char* field, Vector3& out) const {
        if (!j.contains(field)) return;
        const json& v = j[field];
        if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
            out = {F(v[0]), F(v[1]), F(v[2])};
        else Bad(field, v);
    }
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    bool ColorValue(const json& v, Color& out) const {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // The lengths count the '#'. With at most 8 digits after it, the value fits in 32
            // bits, so the loop below cannot overflow.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
            unsigned value = 0;
            for (size_t i = 1; i < s.size(); ++i) {
                char ch = s[i];
                // Gives the digit's value, with letters in either case: '7' is 7, 'b' and 'B' are
                // 11, and -1 marks a character that is no hex digit.
                int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) return false;
                value = value * 16 + static_cast<unsigned>(d);
            }
            // Without alpha digits the colour is opaque: "#FF8000" is read as 0xFF8000 and becomes
            // 0xFF8000FF, so both forms unpack the same way.
            if (s.size() == 7) value = value << 8 | 0xFF;
            out = Color::Bytes(static_cast<int>(value >> 24 & 0xFF), static_cast<int>(value >> 16 & 0xFF),
                               static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF));
            return true;
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Alpha starts at 1, so an array of three numbers gives an opaque colour. Filling a
            // local array first means a bad later element leaves `out` untouched.
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return false;
                c[i] = Mathf::Clamp01(F(v[i]));
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return false;
    }
    void ColorField(const json& j, const char* field, Color& out) const {
        if (j.contains(field) && !ColorValue(j[field], out)) Bad(field, j[field]);
    }
    void Curve(const json& j, const char* field, LifeCurve& out) const {
        if (!j.contains(field)) return;
        const json& v = j[field];
        // Built aside and copied at the end, so one bad key, or one that Add refuses, rejects the
        // whole curve instead of leaving half of it. An empty array passes and gives a curve
        // without keys.
        LifeCurve c;
        bool ok = v.is_array();
        for (size_t i = 0; ok && i < v.size(); ++i)
            ok = v[i].is_array() && v[i].size() == 2 && v[i][0].is_number() && v[i][1].is_number() &&
                 c.Add(F(v[i][0]), F(v[i][1]));
        if (ok) out = c;
        else Bad(field, v);
    }
    void Gradient(const json& j, const char* field, LifeGradient& out) const {
        if (!j.contains(field)) return;
        const json& v = j[field];
        LifeGradient g;
        bool ok = v.is_array();
        for (size_t i = 0; ok && i < v.size(); ++i) {
            // Each key is a number and a colour in either form ColorValue takes, such as [0.5,
            // "#FF8000"]. As with Curve, one bad key rejects them all.
            Color c;
            ok = v[i].is_array() && v[i].size() == 2 && v[i][0].is_number() && ColorValue(v[i][1], c) &&
                 g.Add(F(v[i][0]), c);
        }
        if (ok) out = g;
        else Bad(field, v);
    }

    ParticleSettings System(const json& j) const {
        ParticleSettings s;
        // A system without a name of its own goes by the effect's name, so several systems of one
        // effect may share it.
        s.name = effect_;
        if (j.contains("name") && j["name"].is_string()) s.name = j["name"].get<std::string>();
        Number(j, "duration", s.duration);
        Bool(j, "looping", s.looping);
        Number(j, "startDelay", s.startDelay);
        Number(j, "rate", s.rateOverTime);
        if (j.contains("bursts")) {
            const json& b = j["bursts"];
            bool ok = b.is_array();
            for (size_t i = 0; ok && i < b.size(); ++i) {
                // The second element must be a whole number and is raised to 0 when negative:
                // [0.5, -3] is kept with a count of 0, while [0.5, 2.5] is an error.
                ok = b[i].is_array() && b[i].size() == 2 && b[i][0].is_number() && b[i][1].is_number_integer();
                if (ok) s.bursts.push_back({F(b[i][0]), std::max(0, I(b[i][1]))});
            }
            if (!ok) {
                Bad("bursts", b);
                // Pairs accepted before the bad one are dropped too, so the list is taken whole or
                // not at all.
                s.bursts.clear();
            }
        }
        Int(j, "maxParticles", s.maxParticles);
        // Checked after reading, because Int tests only the type: 5000 passes there and is
        // replaced by 64 here, while 4096 itself is allowed.
        if (s.maxParticles < 0 || s.maxParticles > MAX_PARTICLES_PER_SYSTEM) {
            Bad("maxParticles", s.maxParticles);
            s.maxParticles = 64;
        }
        if (s.bursts.size() > MAX_BURSTS) {
            Bad("bursts", j["bursts"]);
            // The first 64 in file order stay.
            s.bursts.resize(MAX_BURSTS);
        }
        // Keeps any single burst within the largest system allowed: a count of 5000 becomes 4096.
        for (auto& b : s.bursts) b.count = std::min(b.count, MAX_PARTICLES_PER_SYSTEM);
        if (s.rateOverTime < 0 || s.rateOverTime > MAX_RATE) {
            // On a const json, operator[] needs the key to exist. The default rate must therefore
            // lie within 0 to MAX_RATE, so that this branch is reached only with a rate from the
            // file.
            Bad("rate", j["rate"]);
            s.rateOverTime = std::clamp(s.rateOverTime, 0.f, MAX_RATE);
        }
        Bool(j, "playOnAwake", s.playOnAwake);
        Number(j, "shapeRadius", s.shapeRadius);
        Vec2(j, "shapeBox", s.shapeBox);
        Vec3(j, "offset", s.offset);
        Range(j, "lifetime", s.lifetime);
        Range(j, "speed", s.speed);
        Number(j, "direction", s.direction);
        Number(j, "cone", s.cone);
        Range(j, "size", s.size);
        Range(j, "rotation", s.rotation);
        Range(j, "angularVelocity", s.angularVelocity);
        if (j.contains("color")) {
            const json& c = j["color"];
            // One colour, or two to pick between.
            if (c.is_array() && c.size() == 2 && !c[0].is_number()) {
                if (!ColorValue(c[0], s.startColor) || !ColorValue(c[1], s.startColorAlt)) Bad("color", c);
            } else if (ColorValue(c, s.startColor)) {
                // Set as well, so that picking between the two can give only the one colour the
                // file names.
                s.startColorAlt = s.startColor;
            } else {
                Bad("color", c);
            }
        }
        Vec2(j, "gravity", s.gravity);
        Number(j, "drag", s.drag);
        Curve(j, "sizeOverLife", s.sizeOverLife);
        Gradient(j, "colorOverLife", s.colorOverLife);
        if (j.contains("space")) {
            std::string v = j["space"].is_string() ? j["space"].get<std::string>() : "";
            if (v == "world") s.space = ParticleSettings::Space::World;
            else if (v == "local") s.space = ParticleSettings::Space::Local;
            else Bad("space", j["space"]);
        }
        if (j.contains("sprite")) {
            // Built on the first use and shared by later calls. The lookup is case-sensitive:
            // "soft" is known, "Soft" is reported as bad.
            static const std::map<std::string, ParticleSettings::Sprite> sprites{
                {"soft", ParticleSettings::Sprite::Soft},     {"disc", ParticleSettings::Sprite::Disc},
                {"spark", ParticleSettings::Sprite::Spark},   {"shard", ParticleSettings::Sprite::Shard},
                {"streak", ParticleSettings::Sprite::Streak}, {"ring", ParticleSettings::Sprite::Ring},
                {"smoke", ParticleSettings::Sprite::Smoke},   {"coin", ParticleSettings::Sprite::Coin}};
            // A value that is not a string is treated like an unknown name, which avoids the
            // exception get would throw.
            auto it = j["sprite"].is_string() ? sprites.find(j["sprite"].get<std::string>()) : sprites.end();
            if (it != sprites.end()) s.sprite = it->second;
            else Bad("sprite", j["sprite"]);
        }
        Number(j, "streakLength", s.streakLength);
        Int(j, "sortingOrder", s.sortingOrder);
        return s;
    }

private:
    // `source_` serves the log messages only; `effect_` is also the fallback name in System.
    std::string source_, effect_;
};

}  // namespace

ParticleEffectReader::Effects ParticleEffectReader::Read(const std::string& text, const std::string& sourceName) {
    Effects out;
    if (text.size() > MAX_FILE_BYTES) {
        Log::Error("{}: effects file larger than {} bytes; not read", sourceName, MAX_FILE_BYTES);
        return out;
    }
    // Values nested deeper than any effect needs are dropped while parsing.
    json doc = json::parse(
        text, [](int depth, json::parse_event_t, json&) { return depth <= MAX_JSON_DEPTH; }, false);
    // Parsing runs with exceptions off, so broken JSON arrives as a discarded value. The order of
    // the tests matters: "effects" is looked up only once the document is known to be an object
    // that has it.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("effects") || !doc["effects"].is_object()) {
        Log::Error("{}: not an effects file (an object with \"effects\")", sourceName);
        return out;
    }
    for (auto& [name, value] : doc["effects"].items()) {
        Reader reader(sourceName, name);
        // An effect may be an object with "systems", a single system object, or a bare array of
        // systems. An object without "systems" is taken as one system. Both choices are references
        // into `doc`, so nothing is copied.
        const json& list = value.is_object() && value.contains("systems") ? value["systems"] : value;
        std::vector<ParticleSettings> systems;
        if (list.is_object()) {
            systems.push_back(reader.System(list));
        } else if (list.is_array()) {
            // An element that is not an object is reported and skipped; its neighbours are still
            // read.
            for (const json& s : list)
                if (s.is_object()) systems.push_back(reader.System(s));
                else reader.Bad("system", s);
        }
        // Leaves the effect out, so every effect in the result has at least one system. An empty
        // array ends here too.
        if (systems.empty()) {
            reader.Bad("systems", list);
            continue;
        }
        // The library keeps object keys sorted, so effects come out ordered by name and not as the
        // file lists them; the systems within an effect keep their file order.
        out.emplace_back(name, std::move(systems));
    }
    return out;
}


}  // namespace kav
