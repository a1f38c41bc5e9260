// The debug GUI's place in the scene frame: BeginFrame opens the GUI frame (so behaviours see
// this frame's mouse and keys in Update), Draw calls every subscribed panel and then draws the
// GUI over everything drawn before it. Add it after the RenderSystem and the UISystem, so the
// panels land on top and the render system presents them in its EndFrame.
//
// Panels subscribe a delegate taking the DebugGui (usually in OnEnable) and unsubscribe it
// (in OnDisable); they are called in subscription order.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class DebugGuiSystem : public SceneSystem {
public:
    explicit DebugGuiSystem(DebugGui& gui) : m_Gui(&gui) {}

    void BeginFrame(Scene& scene) override;
    void Draw(Scene& scene) override;

    DebugGui& Gui() const { return *m_Gui; }
    Multicast<void(DebugGui&)>& Panels() { return m_Panels; }

private:
    DebugGui* m_Gui;
    Multicast<void(DebugGui&)> m_Panels;
};

} // namespace engine
