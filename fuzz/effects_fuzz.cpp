// Fuzz target for the effects file reader: any text gives a list of effects
// or logged errors, never a crash, and every setting read stays usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/ParticleEffectReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, systems] : kav::ParticleEffectReader::Read(text, "fuzz")) {
        for (const auto& s : systems) {
            if (s.maxParticles < 0 || s.maxParticles > 4096) std::abort();
            if (s.rateOverTime < 0 || s.rateOverTime > 10000) std::abort();
            for (const auto& b : s.bursts)
                if (b.count < 0 || b.count > 4096) std::abort();
            (void)s.sizeOverLife.Evaluate(0.5f);
            (void)s.colorOverLife.Evaluate(0.5f);
        }
    }
    return 0;
}
