// Headless pictures of a scene: the world drawn by a fresh offscreen software renderer of the
// given size, without touching the scene's own render system. The main camera is given that
// pixel size while drawing and its own back afterwards. UI drawn by other systems is not in
// it: for a whole frame with UI, run the scene with a RenderSystem over
// Renderer::Offscreen and call Renderer::SavePng after the frame.
#pragma once

#include <string>

#include "engine/render/Surface.h"

namespace engine {

class Scene;

class Screenshot {
public:
    // Null (error logged) when no offscreen renderer can be made.
    static SurfacePtr RenderOffscreen(Scene& scene, int width, int height);
    // False (error logged) on failure.
    static bool SavePng(Scene& scene, int width, int height, const std::string& path);
};

} // namespace engine
