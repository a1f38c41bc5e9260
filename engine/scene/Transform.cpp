/*
 * Keeps each transform's position, turn and scale relative to its parent and works out world
 * values from them on demand. The setters change the local values and call MarkDirty, which goes
 * down the subtree dropping what was kept and telling the watchers; UpdateWorld,
 * InverseWorldMatrix and ParentRotation fill it in again when asked, climbing to the parents.
 * SetParent relinks the tree, and only then reports the change to the owning object.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Compat.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Affine2 LocalMatrix(Vec3 p, float cs, float sn, Vec3 s)
{
    Affine2 m;
    // (a, b) is the local x axis and (c, d) the y axis: a turn of 90 degrees with scale (2, 3)
    // gives (0, 2) and (-3, 0).
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    m.tz = p.z;
    return m;
}
} // namespace

Affine2 Affine2::operator*(const Affine2& o) const
{
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // o is applied first, then this: a child at x = 3 under an unturned parent at x = 10 with
    // scale 2 lands at 2 * 3 + 10 = 16. Depth is only added.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = o.tz + tz;
    return r;
}

Affine2 Affine2::Inverse() const
{
    const float det = a * d - b * c;
    Affine2 r;
    // A scale of 0 on one axis makes det 0 and the division impossible; only the translation is
    // undone then.
    if (std::fabs(det) < 1e-12f) {
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // For scale 2 and tx = 10 this gives a = 0.5 and tx = -5, so x = 16 goes back to 0.5 * 16 - 5
    // = 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

void Transform::MarkDirty()
{
    ++m_ChangeCount;
    if (m_AsParent != nullptr) m_AsParent->inverseKept = m_AsParent->rotationKept = false;
    // An already dirty leaf is done, but children are visited even when this one was dirty:
    // ParentRotation can fill a child's kept rotation without clearing m_Dirty, and their watchers
    // have to hear of each change.
    if (!m_Dirty || !m_Children.empty()) {
        m_Dirty = true;
        for (Transform* child : m_Children) child->MarkDirty();
    }
    NotifyWatcherMoved();
}

void Transform::UpdateWorld() const
{
    // Most changes move an object without turning it (or turn it and not its children):
    // the turn's cosine and sine are kept for the rotation they were taken of. Compared
    // bit for bit, so -0 keeps its own signs; a NaN gives NaNs whichever way.
    const auto bits = engine::BitCast<std::uint32_t>(m_LocalRotation);
    if (bits != m_TurnOf) {
        const float r = m_LocalRotation * kDegToRad;
        m_Cos = std::cos(r);
        m_Sin = std::sin(r);
        m_TurnOf = bits;
    }
    Affine2 local = LocalMatrix(m_LocalPosition, m_Cos, m_Sin, m_LocalScale);
    m_World = m_Parent != nullptr ? m_Parent->WorldMatrix() * local : local;
    m_Dirty = false;
}

const Affine2& Transform::InverseWorldMatrix() const
{
    if (m_AsParent == nullptr) m_AsParent = std::make_unique<AsParent>();
    if (!m_AsParent->inverseKept) {
        m_AsParent->inverse = WorldMatrix().Inverse();
        m_AsParent->inverseKept = true;
    }
    return m_AsParent->inverse;
}

float Transform::ParentRotation() const
{
    if (m_AsParent == nullptr) m_AsParent = std::make_unique<AsParent>();
    if (!m_AsParent->rotationKept) {
        // Rotation() asks the parent's ParentRotation, so the climb stops at the first ancestor
        // with a kept value. Turns of 30, 40 and 5 down a chain add up to 75.
        m_AsParent->rotation = Rotation();
        m_AsParent->rotationKept = true;
    }
    return m_AsParent->rotation;
}

void Transform::SetLocalPosition(Vec3 p)
{
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees)
{
    m_LocalRotation = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s)
{
    m_LocalScale = s;
    MarkDirty();
}

void Transform::SetPosition(Vec3 world)
{
    m_LocalPosition = m_Parent != nullptr ? m_Parent->InverseTransformPoint(world) : world;
    MarkDirty();
}

float Transform::Rotation() const { return m_Parent != nullptr ? m_Parent->ParentRotation() + m_LocalRotation : m_LocalRotation; }

void Transform::SetRotation(float worldDegrees)
{
    m_LocalRotation = m_Parent != nullptr ? worldDegrees - m_Parent->ParentRotation() : worldDegrees;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 world, float worldDegrees)
{
    if (m_Parent != nullptr) {
        m_LocalPosition = m_Parent->InverseTransformPoint(world);
        m_LocalRotation = worldDegrees - m_Parent->ParentRotation();
    } else {
        m_LocalPosition = world;
        m_LocalRotation = worldDegrees;
    }
    // One call for both changes, so the subtree is walked and its watchers told once instead of
    // twice.
    MarkDirty();
}

Vec3 Transform::LossyScale() const
{
    if (m_Parent == nullptr) return m_LocalScale;
    Vec3 p = m_Parent->LossyScale();
    return {p.x * m_LocalScale.x, p.y * m_LocalScale.y, p.z * m_LocalScale.z};
}

Vec2 Transform::Right() const
{
    const float r = Rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::Up() const
{
    const float r = Rotation() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_Parent != nullptr) t = t->m_Parent;
    return *t;
}

void Transform::DetachFromParent()
{
    if (m_Parent == nullptr) return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Neither MarkDirty nor OnParentChanged runs here: SetParent calls both itself, and
    // FlushDestroyed is about to free the object.
    m_Parent = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent) return true;
    // IsChildOf counts the object itself, so this refuses both itself and its descendants, which
    // would close a loop that Root could not leave.
    if (parent != nullptr && parent->IsChildOf(*this)) return false;
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    DetachFromParent();
    m_Parent = parent;
    if (parent != nullptr) parent->m_Children.push_back(this);
    if (worldPositionStays) {
        m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(worldPos) : worldPos;
        m_LocalRotation = parent != nullptr ? worldRot - parent->ParentRotation() : worldRot;
        if (parent != nullptr) {
            const Vec3 ps = parent->LossyScale();
            // World scale 6 under parent scale 2 gives 3; a parent scale near 0 keeps the 6 rather
            // than dividing by zero.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
            m_LocalScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            m_LocalScale = worldScale;
        }
    }
    MarkDirty();
    m_Owner->OnParentChanged();
    return true;
}

std::size_t Transform::GetSiblingIndex() const
{
    if (m_Parent == nullptr) return 0;
    const auto& s = m_Parent->m_Children;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (m_Parent == nullptr) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts places after the removal: in A, B, C moving A to 2 gives B, C, A. Larger
    // values are cut, which SetAsLastSibling relies on when it passes 3.
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(m_Parent != nullptr ? m_Parent->m_Children.size() : 0); }

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_Children) {
            // The first child of that name is taken, with no going back: with two children "A",
            // the path "A/B" fails if only the second holds B.
            if (child->m_Owner->Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
