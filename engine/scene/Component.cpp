/*
 * Forwards a component's lookups to its GameObject and scene, so they need an attached component,
 * and turns a change of the enabled flag into callbacks.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }
Scene& Component::GetScene() const { return m_GameObject->GetScene(); }
Time& Component::GetTime() const { return m_GameObject->GetScene().GetTime(); }

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // Before attachment or during a template build only the flag is stored; the refresh that
    // follows reads it.
    if (m_GameObject != nullptr && !m_GameObject->m_Building) m_GameObject->RefreshComponent(*this);
}

RoutineId Behaviour::StartRoutine(Routine routine) { return GetScene().Routines().Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { GetScene().Routines().Stop(id); }
void Behaviour::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

} // namespace engine
