#pragma once
// What one frame of a render back end did; tests and benchmarks read it.

namespace kav {

struct DrawStats {
    int drawCalls = 0;      ///< DrawGeometry and the helpers, each call once
    int textDraws = 0;      ///< DrawText calls
    int flushes = 0;        ///< geometry submissions (one per texture per layer)
    int vertices = 0;
    int triangles = 0;
    int textureUploads = 0; ///< textures created or replaced in the frame
};

}  // namespace kav
