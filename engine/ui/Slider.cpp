/*
 * Keeps one value in [0, 1] and shows it by moving the anchors of the fill and handle rectangles.
 * Pointer presses and drags are turned into a fraction of the slider's width and take the same
 * path as the public setters, ending in Set. Set stores the value and updates the visuals before
 * it notifies, so listeners see a finished state.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/PointerEventData.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(engine::Slider)

namespace engine {

void Slider::Reflect(FieldVisitor& v)
{
    v.Field("Value", m_Value);
    v.Field("FillRect", m_FillRect);
    v.Field("HandleRect", m_HandleRect);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify)
{
    value = std::clamp(value, 0.0f, 1.0f);
    // A listener that sets the same value again stops here, so it does not loop.
    if (value == m_Value) return;
    m_Value = value;
    UpdateVisuals();
    if (notify) OnValueChanged(m_Value);
}

void Slider::UpdateVisuals()
{
    if (RectTransform* fill = m_FillRect.Get()) {
        fill->Set(
            {0, fill->AnchorMin().y}, {m_Value, fill->AnchorMax().y}, fill->Pivot(), fill->AnchoredPosition(), fill->SizeDelta());
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        handle->Set({m_Value, handle->AnchorMin().y}, {m_Value, handle->AnchorMax().y}, handle->Pivot(),
            handle->AnchoredPosition(), handle->SizeDelta());
    }
}

void Slider::SetFromPointer(PointerEventData& data)
{
    data.used = true;
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    Vec2 local;
    if (rect == nullptr || !rect->ScreenPointToLocalPoint(data.position, local)) return;
    const Rect r = rect->GetRect();
    if (r.width <= 0.0f) return;
    // With r.x = -100, width 200 and local.x = 50 this gives 0.75; places beyond the ends are
    // clamped in Set.
    SetValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data); }
void Slider::OnBeginDrag(PointerEventData& data) { data.used = true; }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data); }

} // namespace engine
