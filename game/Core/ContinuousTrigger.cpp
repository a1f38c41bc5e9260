#include "Core/ContinuousTrigger.h"

#include "Constant/Layer.h"
#include "Core/Bullet.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

REFRACT_REGISTER_COMPONENT(Core::ContinuousTrigger)

namespace Core {

void ContinuousTrigger::Awake()
{
    m_Collider = GetGameObject().GetComponent<engine::Collider2D>();
    m_AreaTransform = m_Collider != nullptr ? &m_Collider->GetTransform() : nullptr;
    m_AreaKnown = false;
}

bool ContinuousTrigger::Covers(engine::Vec2 point)
{
    const engine::LocalShape2D local = m_Collider->LocalShape();
    const std::uint32_t change = m_AreaTransform->ChangeCount();
    if (!m_AreaKnown || change != m_AreaOf || local.kind != m_AreaLocal.kind || local.offset != m_AreaLocal.offset ||
        local.size != m_AreaLocal.size) {
        m_Area = local.Place(m_AreaTransform->WorldMatrix());
        m_AreaLocal = local;
        m_AreaOf = change;
        m_AreaKnown = true;
    }
    return m_Area.Contains(point);
}

void ContinuousTrigger::AddExclude(const Bullet& bullet) { m_ExcludeBullets.Add(bullet.SerialId()); }

void ContinuousTrigger::OnTriggerStay2D(engine::Collider2D& other)
{
    if (m_OnBulletStay.Empty() || m_Collider == nullptr) return;
    // Where the physics holds the bullet and its layer, read from its own record: the bullet's
    // object is not read at all for a crowd sitting in the area.
    engine::Vec3 position;
    int layer = 0;
    const bool placed = other.PlacedObject(position, layer);
    // Enemies cross the areas too; only the bullet layer is worth a component lookup.
    if ((placed ? layer : other.GetGameObject().Layer()) != Constant::Layer::BulletId) return;
    Bullet* bullet = Bullet::Find(other);
    if (bullet == nullptr || bullet->Hided()) return;
    if (!Covers((placed ? position : bullet->Position()).XY())) return;
    if (m_ExcludeBullets.Contains(bullet->SerialId())) return;
    m_OnBulletStay.Invoke(*bullet);
}

void ContinuousTrigger::OnTriggerExit2D(engine::Collider2D& other)
{
    if (m_OnBulletStay.Empty() || m_ExcludeBullets.Count() == 0) return;
    // Enemies cross the areas too; only the bullet layer is worth a component lookup.
    if (other.GetGameObject().Layer() != Constant::Layer::BulletId) return;
    Bullet* bullet = Bullet::Find(other);
    if (bullet == nullptr) return;
    // A bullet that ended inside the area leaves it hidden; its id goes too, or the set would
    // keep every such id for the modifier's life.
    m_ExcludeBullets.Remove(bullet->Hided() ? bullet->LastSerialId() : bullet->SerialId());
}

} // namespace Core
