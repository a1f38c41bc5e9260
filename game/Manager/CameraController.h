// Keeps the orthographic camera inside a rectangular view area around the map, pans it, zooms
// it in steps of 4 pixels per unit, and converts between screen and world points.
//
// The camera centre may travel over the view area shrunk by half a screen on every side, so
// the screen never shows beyond the view area; when the screen already covers the view area in
// either direction, or the room left has a diagonal shorter than CameraAreaDiagonalMinLength,
// the camera is pinned to the view centre. That area and CanMoveCamera are recomputed on every
// new view area and every effective zoom step, and on nothing else (not on a resize alone).
//
// The controller sits on the camera's object next to the pixel-perfect component, which holds
// the current PPU; the camera it moves is the scene's main camera.
#pragma once

#include "engine/core/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class CameraController : public engine::Behaviour {
    REFRACT_COMPONENT("CameraController")
public:
    void Reflect(engine::FieldVisitor& v) override
    {
        v.Field("MinPPU", MinPPU);
        v.Field("MaxPPU", MaxPPU);
        v.Field("ViewUpRight", ViewUpRight);
        v.Field("ViewBottonLeft", ViewBottonLeft);
        v.Field("ViewCenter", ViewCenter);
        v.Field("CameraPosUpRight", CameraPosUpRight);
        v.Field("CameraPosBottonLeft", CameraPosBottonLeft);
        v.Field("CameraAreaDiagonalMinLength", CameraAreaDiagonalMinLength);
        v.Field("CanMoveCamera", CanMoveCamera);
    }

    void Awake() override;
    // Rescales the PPU values to the UI scale (see SetUIScale).
    void Start() override;
    // Adds the view and position areas to the debug overlay when it is on.
    void LateUpdate() override;

    // The UI scale read before the first frame: the horizontal scale of the UI's form
    // container. 1 until the UI sets it.
    void SetUIScale(float scale) { m_UIScale = scale; }
    float UIScale() const { return m_UIScale; }
    // MinPPU, MaxPPU and the camera's PPU each become 4 x trunc(value x scale / 4).
    void ApplyUIScale(float scale);

    void SetViewArea(engine::Vec2 upRight, engine::Vec2 bottonLeft);
    void CalculateCameraPosArea();
    void MoveCamera(engine::Vec3 movement);
    void AddSize(float sign);
    void MoveToCenter();
    engine::Vec3 ScreenToWorldPoint(engine::Vec3 screenPoint) const;
    engine::Vec3 WorldToScreenPoint(engine::Vec3 worldPos) const;

    // The current PPU of the pixel-perfect component (0 without one).
    int PPU() const;
    engine::Camera* GetCamera() const { return m_Camera.Get(); }

    int MinPPU = 32;
    int MaxPPU = 96;
    engine::Vec2 ViewUpRight{0, 0};
    engine::Vec2 ViewBottonLeft{0, 0};
    engine::Vec2 ViewCenter{0, 0};
    engine::Vec2 CameraPosUpRight{0, 0};
    engine::Vec2 CameraPosBottonLeft{0, 0};
    float CameraAreaDiagonalMinLength = 1.0f;
    bool CanMoveCamera = false;

private:
    static int RoundDownTo4(int value, float scale);

    engine::Handle<engine::Camera> m_Camera;
    engine::Handle<engine::GameObject> m_CameraTrans;
    engine::Handle<engine::PixelPerfectCamera> m_PixelPerfect;
    float m_UIScale = 1.0f;
};
