// Base of the 2D colliders: a shape that follows its object's world transform, an offset in the
// object's local space, a trigger flag (only casts look at it: everything that touches
// notifies) and a static flag for colliders that never move (walls, modifier areas, the
// heart), which the world does not re-insert every step.
//
// A collider takes part while it is active and enabled: it joins the scene's PhysicsWorld2D in
// OnEnable and leaves it in OnDisable (deactivation, disabling, destruction). With no world
// in the scene it does nothing. See PhysicsWorld2D for when notifications arrive.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Vec.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LocalShape2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld2D;
struct Affine2;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 Offset() const { return m_Offset; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    bool IsStatic() const { return m_Static; }
    void SetStatic(bool isStatic);

    // The shape where the object's transform puts it now.
    Shape2D WorldShape() const;
    Shape2D ComputeShape(const Affine2& world) const { return LocalShape().Place(world); }
    // The shape in the object's local space, offset included.
    virtual LocalShape2D LocalShape() const = 0;
    Aabb2D Bounds() const { return WorldShape().Bounds(); }
    // Whether a world point lies in the collider as placed now (the outline counts as inside).
    bool OverlapPoint(Vec2 worldPoint) const;
    // Sweeps this collider from where it is now; see PhysicsWorld2D::Cast. 0 without a world.
    int Cast(Vec2 direction, float distance, const ContactFilter2D& filter, std::span<RaycastHit2D> results) const;
    // The same from `placed`, this collider's WorldShape as the caller computed it.
    int Cast(const Shape2D& placed, Vec2 direction, float distance, const ContactFilter2D& filter,
        std::span<RaycastHit2D> results) const;

    void Reflect(FieldVisitor& v) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A collider only reports; behaviours on its object listen. Final and noted idle, so the
    // world passes over every collider when it delivers.
    void OnTriggerEnter2D(Collider2D&) final {}
    void OnTriggerStay2D(Collider2D&) final {}
    void OnTriggerExit2D(Collider2D&) final {}

    // The world this collider is registered with, or null.
    PhysicsWorld2D* World() const { return m_World; }
    // Its object's world position and layer as the world holds them (see
    // PhysicsWorld2D::PlacedObject); false, and nothing written, when they must be read from
    // the object instead.
    bool PlacedObject(Vec3& position, int& layer) const;

    // The component that speaks for this collider's object, if one names itself (a game's bullet):
    // a trigger asking after every collider inside it on every step finds it here instead of
    // searching the object's components. Whoever sets it clears it before it goes.
    Component* Owner() const { return m_Owner; }
    void SetOwner(Component* owner) { m_Owner = owner; }

protected:
    Collider2D() { NoteIdle(PhaseTriggerEnter | PhaseTriggerStay | PhaseTriggerExit); }
    // Subclasses call this when a field that changes the shape changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;

    Vec2 m_Offset{};
    bool m_IsTrigger = false;
    bool m_Static = false;
    PhysicsWorld2D* m_World = nullptr;
    // The world last joined; kept after leaving so OnDestroy can settle pending exits there.
    PhysicsWorld2D* m_LastWorld = nullptr;
    std::uint32_t m_Proxy = 0;
    Component* m_Owner = nullptr;
};

} // namespace engine
