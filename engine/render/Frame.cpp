/*
 * Checks whether a texture holds enough pixel data for its size, and tallies a frame's passes into
 * statistics. The tally only reads the frame, and a clear pass adds nothing to it.
 */
#include "engine/render/Frame.h"

namespace engine {

bool Drawable(const TextureRef& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return false;
    const size_t pixels = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height);
    // A mask needs one byte per pixel, a colour texture four: 64 x 64 takes 4096 or 16384.
    return texture->isMask() ? texture->alpha.size() >= pixels : texture->rgba.size() >= pixels * 4;
}

FrameStats CountStats(const Frame& frame) {
    FrameStats stats;
    stats.cameras = frame.cameras;
    auto count = [&stats](size_t drawCalls, size_t triangles) {
        stats.drawCalls += static_cast<int>(drawCalls);
        stats.triangles += triangles;
    };
    for (const RenderPass& pass : frame.passes) {
        if (const auto* camera = std::get_if<CameraPass>(&pass)) {
            for (const auto* items : {&camera->opaque, &camera->transparent})
                for (const DrawItem& item : *items) count(1, item.mesh->triangleCount());
        } else if (const auto* canvas = std::get_if<CanvasPass>(&pass)) {
            // Three vertices make a triangle, so a run of 6 counts as 2.
            for (const UiRun& run : canvas->runs) count(1, run.count / 3);
        }
    }
    return stats;
}

}  // namespace engine
