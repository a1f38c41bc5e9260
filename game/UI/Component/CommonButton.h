// Every button of the game: an outline while the pointer is over it, a press that scales it to
// 0.85 at once and clicks (the click happens on the press, even if the pointer then slides
// off), and a release that springs it back to 1 over 0.1 s of real time. The click sound is
// the first click subscriber, so it plays before any other click handler. There is no
// disabled state.
//
// The press and release mark the pointer event used, so a button inside another pointer
// receiver does not also press that one.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CommonButton : public engine::Behaviour {
    REFRACT_COMPONENT("CommonButton")
public:
    static constexpr float ScaleTime = 0.1f;
    static constexpr float OnClickScale = 0.85f;

    // Shown while the pointer is over the button; set in the template.
    engine::Handle<engine::GameObject> Outline;
    engine::Multicast<void()> OnHover;
    engine::Multicast<void()> OnClick;

    void Reflect(engine::FieldVisitor& v) override;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void Awake() override;

    engine::Routine SmoothScale(engine::Transform* target, engine::Vec3 scale, float duration);

private:
    void PlayClickSound();

protected:
    engine::Transform* m_Trans = nullptr;
};
