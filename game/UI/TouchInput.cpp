/*
 * Polls three finger filters each frame and raises the callback of each gesture whose condition
 * holds; the three tests are independent, so one frame can raise more than one.
 */
#include "UI/TouchInput.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(TouchInput)

TouchInput::TouchInput() : Tap(true), Drag(true), Pinch(true)
{
    Tap.RequiredFingerCount = 1;
    Drag.RequiredFingerCount = 1;
    Pinch.RequiredFingerCount = 2;
}

void TouchInput::Update()
{
    const engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>();
    if (input == nullptr) return;

    const auto& pinchFingers = Pinch.UpdateAndGetFingers(*input);
    const float pinchScale = input->PinchScale(pinchFingers, 0.0f);
    // A scale of exactly 1 means no change and raises nothing; 1.25 is passed on as 0.25.
    if (pinchScale != 1.0f) OnPinch(pinchScale - 1.0f);

    const auto& dragFingers = Drag.UpdateAndGetFingers(*input);
    const engine::Vec2 delta = engine::InputSystem::ScreenDelta(dragFingers);
    if (delta.SqrLength() >= DragEpsilonSquared) OnDrag(engine::Vec2{delta.x, -delta.y});

    const auto& tapFingers = Tap.UpdateAndGetFingers(*input);
    if (tapFingers.size() == 1 && tapFingers.front()->Tap) OnTap(tapFingers.front()->ScreenPosition);
}
