// A modifier's immediate area: acts once on each passage of a bullet. While a shown bullet
// stays in the area and its serial id is not excluded, the subscribers run with it and, if it
// is still shown afterwards, its id is excluded until it leaves the area; a bullet that leaves
// and comes back is acted on again.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/BulletIdSet.h"
#include "engine/core/Delegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Collider2D;
}

namespace Core {

class Bullet;

class ImmediateTrigger final : public engine::Behaviour {
    REFRACT_COMPONENT("Core.ImmediateTrigger")

public:
    using Callback = engine::Delegate<void(Bullet&)>;

    void Subscribe(Callback callback) { m_OnBulletEnter.Subscribe(callback); }
    void Unsubscribe(Callback callback) { m_OnBulletEnter.Unsubscribe(callback); }
    void AddExclude(const Bullet& bullet);
    bool IsExcluded(std::int32_t serialId) const { return m_ExcludeBullets.Contains(serialId); }

    engine::Collider2D* Collider() const { return m_Collider; }

    void Awake() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Collider2D* m_Collider = nullptr;
    BulletIdSet m_ExcludeBullets;
    engine::Multicast<void(Bullet&)> m_OnBulletEnter;
};

} // namespace Core
