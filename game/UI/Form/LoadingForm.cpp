#include "UI/Form/LoadingForm.h"

#include <algorithm>
#include <string>

#include "Core/GameLogic.h"
#include "Manager/Setting/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

REFRACT_REGISTER_COMPONENT(LoadingForm)

void LoadingForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());
}

// Shown at full opacity at once: the base fade-in is left out on purpose.
void LoadingForm::OnOpen(void*) { StartRoutine(Progress()); }

void LoadingForm::Update()
{
    if (m_Closed) return;
    m_LoadingTime += GetTime().DeltaTime();
    if (!GameLogic::IsInGame()) return;
    m_Closed = true;
    engine::Log::Info("Loading time: " + SettingManager::FormatFloat(m_LoadingTime));
    Close(false);
}

engine::Routine LoadingForm::Progress()
{
    engine::Handle<engine::Slider> slider = m_Slider_Progress;
    if (engine::Slider* s = slider.Get()) s->SetValue(0.0f);
    // A source of its own: the loading bar must not move the one the game rolls from, or a
    // run would depend on the frames the bar got.
    static engine::Random s_BarRandom;
    const float duration = s_BarRandom.Range(MinProgressSeconds, MaxProgressSeconds);
    float t = 0.0f;
    float start = 0.0f;
    if (engine::Slider* s = slider.Get()) start = s->Value();
    while (t < duration) {
        t += GetTime().UnscaledDeltaTime();
        if (engine::Slider* s = slider.Get()) s->SetValue(start + std::clamp(t / duration, 0.0f, 1.0f) * (1.0f - start));
        co_await engine::WaitForEndOfFrame{};
    }
    if (engine::Slider* s = slider.Get()) s->SetValue(1.0f);
}

engine::Routine LoadingForm::SmoothValue(engine::Handle<engine::Slider> slider, float value, float duration)
{
    float t = 0.0f;
    const float start = slider ? slider->Value() : 0.0f;
    while (t < duration) {
        t += GetTime().UnscaledDeltaTime();
        if (engine::Slider* s = slider.Get()) s->SetValue(start + std::clamp(t / duration, 0.0f, 1.0f) * (value - start));
        co_await engine::WaitForEndOfFrame{};
    }
    if (engine::Slider* s = slider.Get()) s->SetValue(value);
}
