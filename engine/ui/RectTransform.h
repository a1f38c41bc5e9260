// Layout rectangle of a UI object: anchors (minimum and maximum, fractions of the parent's
// rectangle), pivot, anchored position and size delta, as in retained UI toolkits.
//
// The rectangle lives in the object's local space; the object's Transform keeps rotation and
// scale, and its local position is owned by the rectangle: it is the pivot's place inside the
// parent's rectangle. Every setter re-places the object and its descendants at once, so a value
// read right after a change is current. A parent without a RectTransform counts as an empty
// rectangle at its origin (a root canvas is sized by the UI system).
//
// UI world space is screen pixels with y upward and the origin at the screen's lower-left
// corner; screen points in this API are SDL's (y downward), like PointerEventData.
#pragma once

#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class RectTransform : public Component {
    REFRACT_COMPONENT("engine.RectTransform")
public:
    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Sets all five at once with one re-placement.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Anchors (0,0)-(1,1), no offsets: covers the parent's rectangle.
    void Stretch();
    // Width and height; with stretching anchors a size delta of 0 gives the parent's size.
    void SetSize(Vec2 size);

    // The rectangle in local space (origin at the pivot).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Max() - GetRect().Min(); }
    // Corners in UI world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;

    // A screen point (pixels, y down) in local space; false when the UI system is missing or
    // the placement cannot be inverted (zero scale).
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // A point in this rectangle's local space to a screen point (pixels, y down).
    Vec2 LocalPointToScreenPoint(Vec2 localPoint) const;

    // The parent's layout rectangle, or null.
    RectTransform* ParentRect() const;
    // Re-places this object from its parent's rectangle, lets a layout group on it arrange its
    // children, and re-places the children.
    void Apply();

    void Reflect(FieldVisitor& v) override;
    void Awake() override { Apply(); }

    // Sets values without re-placing (layout groups set many children, then apply once).
    void SetRaw(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

private:
    Rect ComputeRect(const Rect& parentRect, Vec2& pivotInParent) const;
    // Moves the object to its place in the parent's rectangle; its own rectangle.
    Rect PlaceIn(const Rect& parentRect);
    void ApplyWithParent(const Rect& parentRect);

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{};
    Vec2 m_SizeDelta{100.0f, 100.0f};
};

} // namespace engine
