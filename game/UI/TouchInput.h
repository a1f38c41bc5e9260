// Turns the fingers on the map into three gestures, each a callback: a two-finger pinch
// (zoom), a one-finger drag (pan) and a one-finger tap (select or build). It decides only
// which gesture happened; subscribers decide what it does. Touches that began over a UI
// control are left to the UI.
//
// Values passed on:
//   OnPinch(amount)  pinch scale − 1: positive as the fingers spread, negative as they close
//   OnDrag(delta)    the finger's movement this frame in screen pixels, x to the right and
//                    y UPWARD — the direction the map should follow, so a subscriber moving
//                    the camera by −0.01 × delta pans with the finger. (Screen positions in
//                    the engine run y downward; only this delta is turned.)
//   OnTap(position)  where the finger was lifted, screen pixels, y downward like every
//                    screen point the camera converts
//
// The gesture step runs every frame while the object is active, in the order pinch, drag,
// tap. It keeps no state of its own: the scene's InputSystem tracks the fingers.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Vec.h"
#include "engine/input/FingerFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class TouchInput : public engine::Behaviour {
    REFRACT_COMPONENT("TouchInput")

public:
    // Squared drag length below which a frame's movement counts as none.
    static constexpr float DragEpsilonSquared = 9.9999994e-11f;

    TouchInput();

    engine::FingerFilter Tap;
    engine::FingerFilter Drag;
    engine::FingerFilter Pinch;

    engine::Multicast<void(float)> OnPinch;
    engine::Multicast<void(engine::Vec2)> OnDrag;
    engine::Multicast<void(engine::Vec2)> OnTap;

    void Update() override;
};
