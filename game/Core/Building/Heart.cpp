/*
 * Filters trigger contacts down to enemies still in play, hides each one and fires an event for
 * it.
 */
#include "Core/Building/Heart.h"

#include "Constant/Layer.h"
#include "Core/Enemy.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "GameEntry.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(Core::Heart)

namespace Core {

void Heart::OnTriggerEnter2D(engine::Collider2D& other)
{
    if (other.GetGameObject().Layer() != Constant::Layer::EnemyId) return;
    Enemy* enemy = other.GetGameObject().GetComponent<Enemy>();
    // An enemy that is already hidden must not be counted a second time.
    if (enemy == nullptr || enemy->Hided()) return;
    Enemy::HideEnemy(*enemy);
    GameEntry::Event().Fire(this, EnemyDeadEventArgs::Create(true));
}

} // namespace Core
