// Base of the drawn UI elements (Image, Text): a colour and whether the element takes part in
// pointer hit-testing. An element draws and hits only while it is enabled and its object is
// active in the hierarchy; its hit area is its layout rectangle.
#pragma once

#include "engine/core/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    enum class Kind { Image, Text };

    Rgba Color() const { return m_Color; }
    virtual void SetColor(Rgba color) { m_Color = color; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    virtual Kind GetKind() const = 0;
    // The layout rectangle of this object (added by the element when missing).
    RectTransform& GetRectTransform() const;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;

protected:
    Rgba m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;
};

} // namespace engine
