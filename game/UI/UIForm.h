// Base behaviour on the root object of every form template.
//
// Lifecycle (driven by UIManager): cloned → OnInit → added to its group (OnDepthChanged) →
// OnOpen (fades in over FadeTime of real time) → ... → Close → OnClose → destroyed.
// Close(true) fades out first, on unscaled time, so it completes while the game is paused;
// OnOpen and Close(true) first stop every routine of the form, so a close during the fade-in
// fades out from the alpha reached and a second Close(true) restarts the fade-out. OnClose runs
// once: a form whose object is already being destroyed is not closed again.
//
// Derived forms call the base OnInit first (then their GetBindComponents); a derived OnOpen
// that skips the base opens without a fade. userData is always null.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

class UIManager;

class UIForm : public engine::Behaviour {
    REFRACT_COMPONENT("UIForm")
public:
    static constexpr float FadeTime = 0.3f;

    virtual void OnInit(void* userData);
    virtual void OnOpen(void* userData);
    virtual void OnClose(void* userData);
    virtual void OnDepthChanged(int depth);

    void Close(bool fade);
    // Close was asked for: the form is fading out or gone.
    bool IsClosing() const { return m_Closing; }
    engine::Routine CloseCo(float duration);
    engine::Routine FadeToAlpha(engine::Handle<engine::CanvasGroup> target, float alpha, float duration);

    engine::Canvas* CachedCanvas() const { return m_CachedCanvas.Get(); }
    engine::CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup.Get(); }
    // The draw order of the form's canvas (0 before OnInit).
    int Depth() const;

    // The manager that opened the form; forms close themselves through it.
    void SetManager(UIManager* manager);
    UIManager* Manager() const;

protected:
    engine::Handle<engine::Canvas> m_CachedCanvas;
    engine::Handle<engine::CanvasGroup> m_CanvasGroup;

private:
    engine::Handle<UIManager> m_Manager;
    bool m_Closing = false;
};
