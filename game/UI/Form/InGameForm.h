// The screen of a running level: hit points, mana and the wave; pause and three speeds (a
// radio group built here: exactly one speed is on at all times, and pressing the one that is
// on leaves it on); the button to the pause menu; the toggle that hides the build menu; and
// the map gestures of the TouchInput inside the form: a drag pans, a pinch zooms, a tap first
// builds or demolishes as the build menu asks and then moves the selection marker there.
//
// Every game starts at speed 1, unpaused, with the global time scale 1. Choosing a speed while
// paused keeps the time at 0 and applies the speed on unpausing.
//
// The selection marker is a world object outside the form ("Prefab/Select"); the form makes it
// when it is initialised and destroys it when it closes.
#pragma once

#include "Manager/CameraController.h"
#include "UI/BindComponent/InGameForm.BindComponents.h"
#include "UI/UIForm.h"
#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace Core {
class Tile;
}
class BuildMenu;
class TouchInput;

class InGameForm : public UIForm {
    REFRACT_COMPONENT("InGameForm")
    REFRACT_BIND_COMPONENTS_InGameForm public :
        // The wave label's Chinese text; the label shows the player's language ("Wave" table key).
        static constexpr const char* WaveFormat = "第 {0} 波";
    // World units the view moves per pixel of drag.
    static constexpr float DragSpeed = 0.01f;

    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(void* userData) override;
    void Update() override;

    void OnPauseValueChanged(bool value);
    void OnPlayValueChanged(bool value);
    void OnPlay2ValueChanged(bool value);
    void OnPlay3ValueChanged(bool value);
    void OnExpandValueChanged(bool value);
    void OnMenuClick();
    void MoveCamera(engine::Vec2 move);
    void ZoomCamera(float sign);
    void ZoomByWheel();
    void SelectTile(engine::Vec2 screenPos);
    void SelectTile(Core::Tile* tile);
    void BuildOrDestroy(engine::Vec2 screenPos);
    void SetTimeScale();

    float ChosenTimeScale() const { return m_TimeScale; }
    BuildMenu* GetBuildMenu() const;
    TouchInput* GetTouchInput() const;
    engine::GameObject* SelectMarker() const { return m_Trans_Select.Get(); }

    // The screen strips (pixels) the HUD covers now: the top up to the lower edge of the stats
    // and the controls, the bottom up to the build menu's upper edge while it is shown.
    CameraController::ScreenInsets HudInsets() const;

private:
    // Between two waves, the seconds to the next and how many enemies it brings.
    void UpdateNextWave();
    // The stats panel beside the controls where the screen is wide enough, under them where not.
    void FitTopRow();
    // Handler of the speed toggle `index` (0..2) with speed index + 1.
    void OnSpeedValueChanged(int index, bool value);
    CommonToggle* SpeedToggle(int index) const;
    Core::Tile* TileAt(engine::Vec2 screenPos) const;

    engine::Handle<TouchInput> m_TouchInput;
    engine::Handle<BuildMenu> m_BuildMenu;
    engine::Handle<engine::GameObject> m_Trans_Select;
    float m_TimeScale = 1.0f;
};
