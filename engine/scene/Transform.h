// Placement of a GameObject: local position, rotation in degrees about the screen normal
// (counter-clockwise, 0 along +x) and scale, relative to the parent; ordered children.
//
// The world matrix is cached and recomputed lazily: changing a transform marks it and its
// descendants stale. `ChangeCount` grows on every change of the world placement so systems
// (physics) can tell a static transform from a moving one cheaply.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/ObjectWatcher.h"

namespace engine {

class GameObject;

// 2D affine map with z carried through: world = M * local + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1; // column-major 2x2: x' = a*x + c*y, y' = b*x + d*y
    float tx = 0, ty = 0, tz = 0;

    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_Owner; }

    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const
    {
        const Affine2& m = WorldMatrix();
        return {m.tx, m.ty, m.tz};
    }
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    void SetPositionAndRotation(Vec3 world, float worldDegrees);
    // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    // Unit vectors of the local x and y axes in the world.
    Vec2 Right() const;
    Vec2 Up() const;

    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return InverseWorldMatrix().Apply(world); }
    // The inverse of WorldMatrix, kept until the transform changes.
    const Affine2& InverseWorldMatrix() const;
    // Inline while up to date: bullets and the physics read it many thousand times a step.
    const Affine2& WorldMatrix() const
    {
        if (m_Dirty) UpdateWorld();
        return m_World;
    }

    Transform* Parent() const { return m_Parent; }
    // Re-parents; with worldPositionStays the world placement is kept, else the local values.
    // A null parent makes it a root. Refuses (returns false) to parent into its own subtree.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return m_Children; }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A child by name, or a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    std::uint32_t ChangeCount() const { return m_ChangeCount; }

    // The one system told of this object's changes (see ObjectWatcher), or null.
    ObjectWatcher* Watcher() const { return m_Watcher; }
    std::uint32_t WatchTag() const { return m_WatchTag; }
    void SetWatcher(ObjectWatcher* watcher, std::uint32_t tag)
    {
        m_Watcher = watcher;
        m_WatchTag = tag;
    }
    void NotifyWatcher() const
    {
        if (m_Watcher != nullptr) m_Watcher->ObjectChanged(*m_Owner, m_WatchTag);
    }
    void NotifyWatcherMoved() const
    {
        if (m_Watcher != nullptr) m_Watcher->ObjectMoved(*m_Owner, m_WatchTag);
    }
    void NotifyWatcherCallbacks() const
    {
        if (m_Watcher != nullptr) m_Watcher->ObjectCallbacksChanged(*m_Owner, m_WatchTag);
    }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();
    // What the children ask of this transform as their parent, kept until it changes.
    float ParentRotation() const;

    GameObject* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec3 m_LocalPosition{};
    float m_LocalRotation = 0.0f;
    Vec3 m_LocalScale{1, 1, 1};
    mutable Affine2 m_World{};
    // cos and sin of m_LocalRotation as the world matrix last took them (of +0 at first).
    mutable float m_Cos = 1.0f;
    mutable float m_Sin = 0.0f;
    mutable std::uint32_t m_TurnOf = 0;
    mutable bool m_Dirty = true;
    std::uint32_t m_ChangeCount = 0;
    std::uint32_t m_WatchTag = 0;
    ObjectWatcher* m_Watcher = nullptr;
    // A pool's container places every one of its thousands of objects: the inverse of its
    // matrix (a division) and its world rotation (a walk to the root) are taken once per
    // change of it, not once per placed child. Made by the first that asks (a parent placing
    // a child, a layout converting a point), so the crowd's own transforms carry none.
    struct AsParent {
        Affine2 inverse;
        float rotation = 0.0f;
        bool inverseKept = false;
        bool rotationKept = false;
    };
    mutable std::unique_ptr<AsParent> m_AsParent;
};

} // namespace engine
