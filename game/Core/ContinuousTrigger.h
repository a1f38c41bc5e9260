// A modifier's continuous area: on every physics step the subscribers run with each shown
// bullet whose centre lies inside the area's collider (and whose id is not excluded).
#pragma once

#include <cstdint>

#include "Core/BulletIdSet.h"
#include "engine/core/Delegate.h"
#include "engine/physics/LocalShape2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Collider2D;
class Transform;
} // namespace engine

namespace Core {

class Bullet;

class ContinuousTrigger final : public engine::Behaviour {
    REFRACT_COMPONENT("Core.ContinuousTrigger")

public:
    using Callback = engine::Delegate<void(Bullet&)>;

    void Subscribe(Callback callback) { m_OnBulletStay.Subscribe(callback); }
    void Unsubscribe(Callback callback) { m_OnBulletStay.Unsubscribe(callback); }
    void AddExclude(const Bullet& bullet);

    engine::Collider2D* Collider() const { return m_Collider; }

    void Awake() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // Whether the point lies in the area's collider (as Collider2D::OverlapPoint answers), with
    // the area's world shape kept while its transform and local shape stay as they were: the
    // area asks once for every bullet inside it on every step.
    bool Covers(engine::Vec2 point);

    engine::Collider2D* m_Collider = nullptr;
    const engine::Transform* m_AreaTransform = nullptr;
    engine::LocalShape2D m_AreaLocal{};
    engine::Shape2D m_Area{};
    std::uint32_t m_AreaOf = 0;
    bool m_AreaKnown = false;
    BulletIdSet m_ExcludeBullets;
    engine::Multicast<void(Bullet&)> m_OnBulletStay;
};

} // namespace Core
