/*
 * Hands each pointer event on to its callback list, reduced to the value listeners need; clicks
 * and drags of other buttons are dropped.
 */
#include "UI/MouseInput.h"

REFRACT_REGISTER_COMPONENT(MouseInput)

namespace {
constexpr int LeftButton = 0;
constexpr int RightButton = 1;
} // namespace

void MouseInput::OnPointerClick(engine::PointerEventData& eventData)
{
    if (eventData.button == LeftButton) PointerClick(eventData.position);
}

void MouseInput::OnDrag(engine::PointerEventData& eventData)
{
    // Screen y runs downward, so a movement of (3, 5) is passed on as (3, -5).
    if (eventData.button == RightButton) Drag(engine::Vec2{eventData.delta.x, -eventData.delta.y});
}

void MouseInput::OnScroll(engine::PointerEventData& eventData) { Scroll(eventData.scrollDelta.y); }

void MouseInput::OnPointerMove(engine::PointerEventData& eventData) { PointerMove(eventData.position); }

void MouseInput::OnPointerExit(engine::PointerEventData&) { PointerExit(); }
