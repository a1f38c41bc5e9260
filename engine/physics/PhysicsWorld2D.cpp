// The world's life and the order of a step: construction, detaching the colliders when the
// world goes, and FixedStep, which runs the phases in turn (settle removals, sync, find pairs,
// merge, dispatch, settle again) and then lets go of the exits it delivered; and the count of
// live contacts. Each phase lives in a file of its own (PhysicsWorld2DSync, -Pairs, -Contacts,
// -Deliver, -Query.cpp), over the records of PhysicsWorld2DInternal.h.
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

PhysicsWorld2D::PhysicsWorld2D()
{
    m_Hot.reserve(256);
    m_Cold.reserve(256);
    m_Placed.reserve(256);
}

PhysicsWorld2D::~PhysicsWorld2D()
{
    for (Cold& c : m_Cold) {
        if (c.alive) {
            Transform& t = c.object->GetTransform();
            if (t.Watcher() == this) t.SetWatcher(nullptr, 0);
        }
        if (c.home != nullptr) {
            c.home->m_World = nullptr;
            c.home->m_LastWorld = nullptr;
        }
    }
}

void PhysicsWorld2D::FixedStep(Scene& scene)
{
    if (!m_Scanned) {
        m_Scanned = true;
        ScanScene(scene);
    }
    SettleRemovals();
    Sync();
    FindPairs();
    Merge();
    Dispatch();
    SettleRemovals();
    for (const Contact& c : m_Exits)
        if ((c.flags & Announced) != 0) {
            Release(c.a, c.genA);
            Release(c.b, c.genB);
        }
    m_Exits.clear();
}

std::size_t PhysicsWorld2D::ContactCount() const
{
    std::size_t n = 0;
    for (const Contact& c : m_Contacts)
        if ((c.flags & Ended) == 0 && Live(c.a, c.genA) && Live(c.b, c.genB)) ++n;
    return n;
}

} // namespace engine
