// Keeps the orthographic camera inside a rectangular view area around the map, pans it, zooms
// it in steps of 4 pixels per unit, and converts between screen and world points.
//
// The camera centre may travel over the view area shrunk by half a screen on every side, so
// the screen never shows beyond the view area; when the screen already covers the view area in
// either direction, or the room left has a diagonal shorter than CameraAreaDiagonalMinLength,
// the camera is pinned to the view centre. That area and CanMoveCamera are recomputed on every
// new view area and every effective zoom step, and on nothing else (not on a resize alone).
//
// Framing a level (FrameMap): the HUD covers strips at the screen's edges (ScreenInsets, in
// pixels, set by the in-game form). The camera centres the map in the rest of the screen, at
// the largest PPU step from the scene's own down to MinPPU at which the whole map fits there,
// and keeps the given points (the heart) in that part of the screen when the map does not fit.
// The position area grows by the insets, so every tile can be panned out from under the HUD;
// with no insets it is exactly the area above. A change of the insets or of the screen size
// frames the map again; a zoom by the player keeps its PPU for later framings of the level.
//
// The controller sits on the camera's object next to the pixel-perfect component, which holds
// the current PPU; the camera it moves is the scene's main camera.
#pragma once

#include <vector>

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

    // Pixels of the screen the HUD covers at each edge.
    struct ScreenInsets {
        float Left = 0, Right = 0, Bottom = 0, Top = 0;
        bool operator==(const ScreenInsets&) const = default;
    };
    // Stored; the next LateUpdate frames the map again when they changed.
    void SetScreenInsets(const ScreenInsets& insets);
    const ScreenInsets& Insets() const { return m_Insets; }
    // A new level: the view area is the map enlarged 1.5 times about its centre; the zoom is
    // chosen, the map centred in the free part of the screen, and keepInView kept there.
    void FrameMap(engine::Rect mapArea, std::vector<engine::Vec2> keepInView);
    // Frames the current map again for the current screen and insets.
    void Reframe();
    // The part of the screen the HUD leaves free, in world units, for the camera where it is.
    engine::Rect FreeWorldArea() const;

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
    // World units per screen pixel at the current PPU.
    float WorldPerPixel() const;
    // ViewCenter moved so that it lies in the middle of the free part of the screen.
    engine::Vec2 FramedCenter() const;
    void ChooseZoom();
    void KeepInView();

    engine::Handle<engine::Camera> m_Camera;
    engine::Handle<engine::GameObject> m_CameraTrans;
    engine::Handle<engine::PixelPerfectCamera> m_PixelPerfect;
    float m_UIScale = 1.0f;
    int m_StartPPU = 0;
    ScreenInsets m_Insets;
    ScreenInsets m_FramedInsets;
    int m_FramedWidth = 0;
    int m_FramedHeight = 0;
    bool m_HasMap = false;
    bool m_AutoZoom = false;
    engine::Rect m_MapArea{};
    std::vector<engine::Vec2> m_KeepInView;
};
