// A modifier's continuous area: on every physics step the subscribers run with each shown
// bullet whose centre lies inside the area's collider (and whose id is not excluded).
#pragma once

#include <cstdint>

#include "Core/BulletIdSet.h"
#include "engine/core/Delegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Collider2D;
}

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
    engine::Collider2D* m_Collider = nullptr;
    BulletIdSet m_ExcludeBullets;
    engine::Multicast<void(Bullet&)> m_OnBulletStay;
};

} // namespace Core
