/*
 * Draws a scene once into a temporary offscreen renderer and hands the pixels back as an owned
 * surface, which SavePng passes on to the PNG writer.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

SurfacePtr Screenshot::RenderOffscreen(Scene& scene, int width, int height)
{
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(width, height);
    if (!renderer) return nullptr;
    Camera* camera = Camera::Main(scene);
    const int oldW = camera != nullptr ? camera->PixelWidth() : 0;
    const int oldH = camera != nullptr ? camera->PixelHeight() : 0;
    RenderSystem system(*renderer);
    system.DrawScene(scene);
    // The pixels are read while the renderer still exists; it is destroyed on return, and the
    // surface is what outlives it.
    SurfacePtr frame = renderer->ReadPixels();
    if (camera != nullptr) camera->SetPixelSize(oldW, oldH);
    return frame;
}

bool Screenshot::SavePng(Scene& scene, int width, int height, const std::string& path)
{
    SurfacePtr frame = RenderOffscreen(scene, width, height);
    return frame && Surface::SavePng(*frame, path);
}

} // namespace engine
