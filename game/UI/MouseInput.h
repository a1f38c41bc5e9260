// Pointer events of the UI control it sits on, passed on as callbacks: right-button drags,
// left-button clicks, movement, leaving and scrolling.
//
// Values: Drag gets the movement since the previous drag event in screen pixels with y
// UPWARD (as TouchInput's drag, so either can pan the camera the same way); PointerClick and
// PointerMove get screen positions, y downward like every screen point of the engine; Scroll
// gets the vertical scroll amount.
//
// The UI system delivers click, drag, scroll, move and exit through the behaviour's pointer
// notifications.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PointerEventData.h"

class MouseInput : public engine::Behaviour {
    REFRACT_COMPONENT("MouseInput")

public:
    engine::Multicast<void(engine::Vec2)> Drag;
    engine::Multicast<void(engine::Vec2)> PointerClick;
    engine::Multicast<void()> PointerExit;
    engine::Multicast<void(engine::Vec2)> PointerMove;
    engine::Multicast<void(float)> Scroll;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnPointerMove(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};
