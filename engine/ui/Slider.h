// A horizontal slider from 0 to 1. A press on it (tap) or a drag sets the value from the
// pointer's place across its layout rectangle; OnValueChanged runs only when the value
// actually changes, whether from the pointer or from SetValue. FillRect (stretched from the
// left edge to the value) and HandleRect (centred on the value) are optional children.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace engine {

class RectTransform;

class Slider : public Component {
    REFRACT_COMPONENT("engine.Slider")
public:
    Multicast<void(float)> OnValueChanged;

    float Value() const { return m_Value; }
    // Clamped to [0, 1]; notifies when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void Reflect(FieldVisitor& v) override;
    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(PointerEventData& data);
    void UpdateVisuals();

    float m_Value = 0.0f;
    Handle<RectTransform> m_FillRect;
    Handle<RectTransform> m_HandleRect;
};

} // namespace engine
