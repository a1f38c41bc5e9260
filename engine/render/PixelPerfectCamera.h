// Pixel-perfect zoom for the camera on the same object: an integer number of screen pixels
// per world unit (AssetsPPU) fixes the orthographic size from the screen height,
//
//   orthographic size = screen height / (2 x AssetsPPU),
//
// so one world unit is always a whole number of pixels. The size follows at once when the PPU
// is set and whenever the camera's pixel size changes.
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine {

class PixelPerfectCamera : public Component {
    REFRACT_COMPONENT("engine.PixelPerfectCamera")
public:
    void Reflect(FieldVisitor& v) override { v.Field("AssetsPPU", m_AssetsPPU); }
    void Awake() override { Apply(); }

    int AssetsPPU() const { return m_AssetsPPU; }
    // Values below 1 become 1.
    void SetAssetsPPU(int ppu);
    // Sets the camera's orthographic size from the PPU and its pixel height.
    void Apply();

private:
    int m_AssetsPPU = 64;
};

} // namespace engine
