/*
 * Looks up the two trigger areas once at init and keeps them as handles; the getters resolve these
 * on each call, so a caller tests the result for null before using it.
 */
#include "Core/Building/Modifier.h"

#include "Core/ContinuousTrigger.h"
#include "Core/ImmediateTrigger.h"
#include "engine/scene/GameObject.h"

namespace Core {

void Modifier::OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable)
{
    Building::OnInit(tile, direction, data, destroyable);
    m_ImmediateTrigger = GetGameObject().GetComponentInChildren<ImmediateTrigger>(true);
    m_ContinuousTrigger = GetGameObject().GetComponentInChildren<ContinuousTrigger>(true);
}

ImmediateTrigger* Modifier::GetImmediateTrigger() const { return m_ImmediateTrigger.Get(); }
ContinuousTrigger* Modifier::GetContinuousTrigger() const { return m_ContinuousTrigger.Get(); }

} // namespace Core
