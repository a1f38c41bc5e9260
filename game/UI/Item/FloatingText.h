// A number that rises and shrinks above a map point: for 0.5 s of game time it moves its world
// point up by 1 unit per second and its scale down by 1 per second, re-placing itself over the
// point every frame (so it follows camera moves and zooms, also while paused, when it neither
// moves nor ages). On the first frame its age exceeds 0.5 s it resets its age and scale and
// goes back to its pool.
//
// Placement: the world point is projected by the game camera (the camera controller of the
// registry, else the scene's main camera) to a screen point, which becomes a local point of
// the parent rectangle and the text's anchored position; the template anchors the text at its
// parent's pivot so the two agree.
#pragma once

#include <string_view>

#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class FloatingText : public engine::Behaviour {
    REFRACT_COMPONENT("FloatingText")
public:
    static constexpr float AnimSeconds = 0.5f;
    static constexpr float MoveSpeed = 1.0f;
    static constexpr float ScaleSpeed = 1.0f;

    void Reflect(engine::FieldVisitor& v) override { v.Field("Text", m_Text); }
    void Awake() override;
    void Update() override;

    void Init(engine::Vec3 worldPos, std::string_view text, engine::Rgba color, engine::RectTransform* parentRectTrans);

    float Timer() const { return m_Timer; }
    engine::Vec3 WorldPos() const { return m_WorldPos; }
    engine::Vec3 ScreenPos() const { return m_ScreenPos; }

private:
    void Place();
    engine::Vec3 WorldToScreen(engine::Vec3 world) const;

    engine::Handle<engine::Text> m_Text;
    engine::Handle<engine::RectTransform> m_RectTrans;
    engine::Handle<engine::RectTransform> m_ParentRectTrans;
    engine::Vec3 m_WorldPos{};
    engine::Vec3 m_ScreenPos{};
    float m_Timer = 0.0f;
};
