#include "engine/debuggui/DebugGuiSystem.h"

#include "engine/scene/Scene.h"

namespace engine {

void DebugGuiSystem::BeginFrame(Scene& scene)
{
    // A frame left undrawn keeps the panel's input for the next drawn one, where its buttons
    // are read.
    if (scene.Drawing()) m_Gui->NewFrame(scene.GetTime().UnscaledDeltaTime());
}

void DebugGuiSystem::Draw(Scene&)
{
    if (!m_Gui->FrameOpen()) return;
    m_Panels.Invoke(*m_Gui);
    m_Gui->Render();
}

} // namespace engine
