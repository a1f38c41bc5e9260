#include "Core/ImmediateTrigger.h"

#include "Constant/Layer.h"
#include "Core/Bullet.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(Core::ImmediateTrigger)

namespace Core {

void ImmediateTrigger::Awake() { m_Collider = GetGameObject().GetComponent<engine::Collider2D>(); }

void ImmediateTrigger::AddExclude(const Bullet& bullet) { m_ExcludeBullets.Add(bullet.SerialId()); }

void ImmediateTrigger::OnTriggerStay2D(engine::Collider2D& other)
{
    if (m_OnBulletEnter.Empty()) return;
    // The layer as the physics holds it, and the bullet as its collider names it: the bullet's
    // object is not read at all for a crowd sitting in the area.
    engine::Vec3 position;
    int layer = 0;
    if (!other.PlacedObject(position, layer)) layer = other.GetGameObject().Layer();
    // Enemies cross the areas too; only the bullet layer is worth a component lookup.
    if (layer != Constant::Layer::BulletId) return;
    Bullet* bullet = Bullet::Find(other);
    if (bullet == nullptr || bullet->Hided()) return;
    if (m_ExcludeBullets.Contains(bullet->SerialId())) return;
    m_OnBulletEnter.Invoke(*bullet);
    if (!bullet->Hided()) m_ExcludeBullets.Add(bullet->SerialId());
}

void ImmediateTrigger::OnTriggerExit2D(engine::Collider2D& other)
{
    if (m_OnBulletEnter.Empty() || m_ExcludeBullets.Count() == 0) return;
    // Enemies cross the areas too; only the bullet layer is worth a component lookup.
    if (other.GetGameObject().Layer() != Constant::Layer::BulletId) return;
    Bullet* bullet = Bullet::Find(other);
    if (bullet == nullptr) return;
    // A bullet that ended inside the area leaves it hidden; its id goes too, or the set would
    // keep every such id for the modifier's life.
    m_ExcludeBullets.Remove(bullet->Hided() ? bullet->LastSerialId() : bullet->SerialId());
}

} // namespace Core
