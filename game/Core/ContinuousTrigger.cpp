#include "Core/ContinuousTrigger.h"

#include "Core/Bullet.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(Core::ContinuousTrigger)

namespace Core {

void ContinuousTrigger::Awake() { m_Collider = GetGameObject().GetComponent<engine::Collider2D>(); }

void ContinuousTrigger::AddExclude(const Bullet& bullet) { m_ExcludeBullets.Add(bullet.SerialId()); }

void ContinuousTrigger::OnTriggerStay2D(engine::Collider2D& other)
{
    if (m_OnBulletStay.Empty() || m_Collider == nullptr) return;
    Bullet* bullet = other.GetGameObject().GetComponent<Bullet>();
    if (bullet == nullptr || bullet->Hided()) return;
    if (!m_Collider->OverlapPoint(bullet->Position().XY())) return;
    if (m_ExcludeBullets.Contains(bullet->SerialId())) return;
    m_OnBulletStay.Invoke(*bullet);
}

void ContinuousTrigger::OnTriggerExit2D(engine::Collider2D& other)
{
    if (m_OnBulletStay.Empty() || m_ExcludeBullets.Count() == 0) return;
    Bullet* bullet = other.GetGameObject().GetComponent<Bullet>();
    if (bullet == nullptr || bullet->Hided()) return;
    m_ExcludeBullets.Remove(bullet->SerialId());
}

} // namespace Core
