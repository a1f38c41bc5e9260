/*
 * Derives the camera's orthographic size from its pixel height and the PPU: 720 pixels at 64 give
 * 5.625.
 */
#include "engine/render/PixelPerfectCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

REFRACT_REGISTER_COMPONENT(PixelPerfectCamera)

void PixelPerfectCamera::SetAssetsPPU(int ppu)
{
    m_AssetsPPU = ppu < 1 ? 1 : ppu;
    Apply();
}

void PixelPerfectCamera::Apply()
{
    // Keeps the divisor positive, as Reflect exposes the field without SetAssetsPPU's clamp.
    if (m_AssetsPPU < 1) m_AssetsPPU = 1;
    if (auto* camera = GetComponent<Camera>())
        camera->SetOrthographicSize(static_cast<float>(camera->PixelHeight()) / (2.0f * static_cast<float>(m_AssetsPPU)));
}

} // namespace engine
