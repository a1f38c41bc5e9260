/*
 * Connects the HUD's toggles, buttons and touch gestures to the level's time scale, camera and
 * player actions. OnInit makes the selection marker and subscribes the handlers; from then on
 * input arrives through those callbacks, while Update refreshes the labels, reads the mouse wheel
 * and reports the covered screen strips to the camera. The speed and pause handlers share
 * m_TimeScale and meet in SetTimeScale, which writes the global scale. Taps are turned into tiles
 * by TileAt, once for the build or demolish request and once for the marker.
 */
#include "UI/Form/InGameForm.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Constant/Game.h"
#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "Core/TileExtension.h"
#include "Core/WaveSpawner.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Manager/Localization/Localization.h"
#include "UI/ActionFeedback.h"
#include "UI/BuildMenu.h"
#include "UI/Form/FormText.h"
#include "UI/PlacementPreview.h"
#include "UI/RefusalNotice.h"
#include "UI/TouchInput.h"
#include "UI/UIManager.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(InGameForm)

void InGameForm::OnInit(void* userData)
{
    UIForm::OnInit(userData);
    GetBindComponents(GetGameObject());

    m_TouchInput = GetGameObject().GetComponentInChildren<TouchInput>();
    m_BuildMenu = GetGameObject().GetComponentInChildren<BuildMenu>();

    // Without the template the marker handle stays empty; SelectTile and OnClose both check for
    // that.
    if (auto templ = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::SelectPrefabPath))
        m_Trans_Select = GetScene().Instantiate(*templ);
    // The cast names the tile overload. A null tile hides the marker until a tap lands on a tile.
    SelectTile(static_cast<Core::Tile*>(nullptr));
    // What the player hears and sees of a build: the sounds and the marker's flash, and the
    // building about to be placed under the pointer.
    GetGameObject().AddComponent<ActionFeedback>()->SetMarker(m_Trans_Select.Get());
    GetGameObject().AddComponent<PlacementPreview>();
    GetGameObject().AddComponent<RefusalNotice>();

    if (TouchInput* touch = m_TouchInput.Get()) {
        touch->OnPinch.Subscribe(engine::Delegate<void(float)>::Bind<&InGameForm::ZoomCamera>(this));
        touch->OnDrag.Subscribe(engine::Delegate<void(engine::Vec2)>::Bind<&InGameForm::MoveCamera>(this));
        touch->OnTap.Subscribe(engine::Delegate<void(engine::Vec2)>::Bind<&InGameForm::BuildOrDestroy>(this));
        // The cast picks the screen-position overload, since the bare name refers to two
        // functions.
        touch->OnTap.Subscribe(
            engine::Delegate<void(engine::Vec2)>::Bind<static_cast<void (InGameForm::*)(engine::Vec2)>(&InGameForm::SelectTile)>(
                this));
    }
    if (CommonToggle* t = m_Tog_Pause.Get())
        t->OnValueChanged.Subscribe(engine::Delegate<void(bool)>::Bind<&InGameForm::OnPauseValueChanged>(this));
    if (CommonToggle* t = m_Tog_Play.Get())
        t->OnValueChanged.Subscribe(engine::Delegate<void(bool)>::Bind<&InGameForm::OnPlayValueChanged>(this));
    if (CommonToggle* t = m_Tog_Play2.Get())
        t->OnValueChanged.Subscribe(engine::Delegate<void(bool)>::Bind<&InGameForm::OnPlay2ValueChanged>(this));
    if (CommonToggle* t = m_Tog_Play3.Get())
        t->OnValueChanged.Subscribe(engine::Delegate<void(bool)>::Bind<&InGameForm::OnPlay3ValueChanged>(this));
    if (CommonButton* b = m_Btn_Menu.Get()) b->OnClick.Subscribe(engine::Delegate<void()>::Bind<&InGameForm::OnMenuClick>(this));
    if (CommonToggle* t = m_Tog_Expand.Get())
        t->OnValueChanged.Subscribe(engine::Delegate<void(bool)>::Bind<&InGameForm::OnExpandValueChanged>(this));

    // Comes after the subscriptions, so a change raised by the toggle reaches OnPlayValueChanged.
    // Without that toggle the scale is set directly from m_TimeScale, which starts at 1.
    if (CommonToggle* t = m_Tog_Play.Get())
        t->SetIsOn(true, true);
    else
        SetTimeScale();
}

BuildMenu* InGameForm::GetBuildMenu() const { return m_BuildMenu.Get(); }
TouchInput* InGameForm::GetTouchInput() const { return m_TouchInput.Get(); }

void InGameForm::OnOpen(void* userData) { UIForm::OnOpen(userData); }

void InGameForm::OnClose(void* userData)
{
    UIForm::OnClose(userData);
    // The marker was instantiated without this form as its parent, so it has to be destroyed here.
    // After the reset SelectTile returns early.
    if (engine::GameObject* marker = m_Trans_Select.Get()) GetScene().Destroy(marker);
    m_Trans_Select.Reset();
}

void InGameForm::Update()
{
    if (engine::Text* hp = m_TxtP_Hp.Get()) FormText::SetNumber(*hp, GameLogic::Hp());
    if (engine::Text* mana = m_TxtP_Mana.Get()) FormText::SetNumber(*mana, GameLogic::Mana());
    if (engine::Text* wave = m_TxtP_Wave.Get()) {
        const Core::WaveSpawner* spawner = GameLogic::WaveSpawner();
        // Before a spawner exists the label shows wave 0.
        FormText::SetFormatted(*wave, Localization::Get("Wave"), spawner != nullptr ? spawner->Wave : 0);
    }
    UpdateNextWave();
    ZoomByWheel();
    // Runs before HudInsets, which measures the stats panel at the place chosen here.
    FitTopRow();
    // The camera frames the map in the part of the screen the HUD leaves free.
    if (!IsClosing())
        if (CameraController* camera = GameEntry::Camera()) camera->SetScreenInsets(HudInsets());
}

void InGameForm::FitTopRow()
{
    const engine::Transform* safe = GetTransform().Find("SafeArea");
    const engine::Transform* statsAt = GetTransform().Find("SafeArea/Stats");
    const engine::Transform* controlsAt = GetTransform().Find("SafeArea/Controls");
    // If a part or its rectangle is missing, the layout is left as it stands.
    if (safe == nullptr || statsAt == nullptr || controlsAt == nullptr) return;
    const auto* area = safe->GetGameObject().GetComponent<engine::RectTransform>();
    auto* stats = statsAt->GetGameObject().GetComponent<engine::RectTransform>();
    const auto* controls = controlsAt->GetGameObject().GetComponent<engine::RectTransform>();
    if (area == nullptr || stats == nullptr || controls == nullptr) return;
    // A phone held upright is too narrow for the stats beside the controls, and the stats would
    // cover the pause toggle; they go under the controls then, where the map has room to give.
    const float margin = -controls->AnchoredPosition().y;
    // The controls' distance from the top also serves as the gap between the panels and at the
    // right edge. Stats at x 20 and 300 wide, controls 400 wide and a margin of 20 need 20 + 300 +
    // 20 + 400 + 20 = 760.
    const float besideWidth = stats->AnchoredPosition().x + stats->Size().x + margin + controls->Size().x + margin;
    // Positions go negative downwards. With a margin of 20 and controls 80 high, an area 800 wide
    // against the 760 needed gives -20, and one 600 wide gives -(20 + 80 + 20) = -120.
    const float y = area->Size().x >= besideWidth ? -margin : -(margin + controls->Size().y + margin);
    // This runs every frame, so the position is written only when it differs.
    if (stats->AnchoredPosition().y != y) stats->SetAnchoredPosition({stats->AnchoredPosition().x, y});
}

CameraController::ScreenInsets InGameForm::HudInsets() const
{
    CameraController::ScreenInsets insets;
    const engine::UISystem* ui = GetScene().GetSystem<engine::UISystem>();
    if (ui == nullptr) return insets;
    const float height = ui->ScreenSize().y;
    // Screen rows (y down) of a HUD part's upper and lower edges; none while it is hidden.
    const auto rows = [&](const char* path, float& top, float& bottom) {
        const engine::Transform* t = GetTransform().Find(path);
        // Hidden parts are left out, so hiding the build menu gives its strip back to the map.
        if (t == nullptr || !t->GetGameObject().ActiveInHierarchy()) return false;
        const auto* rect = t->GetGameObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr) return false;
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        // Corners 0 and 2 are used as diagonal opposites; min and max then sort their rows,
        // whichever of the two is higher on the screen.
        const float a = ui->WorldToScreen({c[0].x, c[0].y}).y;
        const float b = ui->WorldToScreen({c[2].x, c[2].y}).y;
        top = std::min(a, b);
        bottom = std::max(a, b);
        return true;
    };
    float top = 0.0f;
    float bottom = 0.0f;
    // The lower of the two bottom edges counts: stats ending at row 120 and controls at row 100
    // make the top strip 120, which also covers the stacked layout of FitTopRow.
    for (const char* path : {"SafeArea/Stats", "SafeArea/Controls"})
        if (rows(path, top, bottom)) insets.Top = std::max(insets.Top, bottom);
    // The strip runs from the menu's upper edge to the screen's end: height 1080 and an edge at
    // row 900 give 180. A menu wholly below the screen would give a negative strip, hence the
    // lower bound of 0.
    if (rows("SafeArea/BuildMenu", top, bottom)) insets.Bottom = std::max(0.0f, height - top);
    return insets;
}

void InGameForm::UpdateNextWave()
{
    engine::Text* label = m_TxtP_NextWave.Get();
    if (label == nullptr) return;
    const Core::WaveSpawner* spawner = GameLogic::WaveSpawner();
    // The label is emptied, not hidden, so it needs no switching on again for the next wait.
    if (spawner == nullptr || !spawner->Waiting()) {
        label->SetText("");
        return;
    }
    // Rounded up, so 2.1 seconds show as 3 and a countdown with time left does not show 0.
    const int seconds = static_cast<int>(std::ceil(spawner->SecondsToRelease()));
    label->SetText(Localization::Format("NextWave", {std::to_string(seconds), std::to_string(spawner->Amount())}));
}

void InGameForm::ZoomByWheel()
{
    // A desktop player zooms with the wheel as a phone player pinches; over the HUD the wheel
    // belongs to the HUD.
    const engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>();
    // Frames without wheel movement end here, before the pointer test.
    if (input == nullptr || input->MouseWheelDelta() == 0.0f) return;
    if (engine::UISystem* ui = GetScene().GetSystem<engine::UISystem>())
        if (ui->IsPointerOverUI(input->MousePosition())) return;
    ZoomCamera(input->MouseWheelDelta());
}

void InGameForm::SetTimeScale()
{
    const CommonToggle* pause = m_Tog_Pause.Get();
    // Pause wins over the speed without erasing it: with speed 3 chosen while paused the scale is
    // 0 and m_TimeScale stays 3. A missing pause toggle counts as not paused.
    GetTime().SetTimeScale(pause != nullptr && pause->IsOn() ? 0.0f : m_TimeScale);
}

// The argument is unused because SetTimeScale reads the toggle itself, so the toggle must already
// hold its new state when it notifies.
void InGameForm::OnPauseValueChanged(bool) { SetTimeScale(); }

void InGameForm::OnPlayValueChanged(bool value) { OnSpeedValueChanged(0, value); }
void InGameForm::OnPlay2ValueChanged(bool value) { OnSpeedValueChanged(1, value); }
void InGameForm::OnPlay3ValueChanged(bool value) { OnSpeedValueChanged(2, value); }

CommonToggle* InGameForm::SpeedToggle(int index) const
{
    switch (index) {
    case 0: return m_Tog_Play.Get();
    case 1: return m_Tog_Play2.Get();
    // Any index other than 0 and 1 yields the third toggle.
    default: return m_Tog_Play3.Get();
    }
}

// Toggles are changed here without callbacks. With them, switching off another speed would come
// back here with false, and the branch for a pressed active speed would turn it on again.
void InGameForm::OnSpeedValueChanged(int index, bool value)
{
    if (!value) {
        // The player pressed the speed that was on: it stays on, and so does the speed.
        if (CommonToggle* self = SpeedToggle(index)) self->SetIsOnWithoutCallback(true);
        return;
    }
    for (int other = 0; other < 3; ++other)
        if (other != index)
            if (CommonToggle* t = SpeedToggle(other)) t->SetIsOnWithoutCallback(false);
    // Stored before SetTimeScale reads it; index 2 gives a scale of 3.
    m_TimeScale = static_cast<float>(index + 1);
    SetTimeScale();
}

void InGameForm::OnExpandValueChanged(bool value)
{
    if (CommonToggle* expand = m_Tog_Expand.Get()) expand->GetTransform().SetRotation(value ? 180.0f : 0.0f);
    if (BuildMenu* menu = m_BuildMenu.Get()) {
        // BuildOrDestroy asks the menu for its state without checking that it is visible, so the
        // state is reset both when hiding and when showing it.
        menu->ResetState();
        menu->GetGameObject().SetActive(!value);
    }
}

void InGameForm::OnMenuClick()
{
    if (UIManager* manager = Manager()) manager->OpenUIForm(UIFormId::PauseMenuForm, UIGroupId::Normal);
}

void InGameForm::MoveCamera(engine::Vec2 move)
{
    // Negated so that the map follows the finger: a drag of 100 pixels to the right moves the
    // camera 1 unit to the left.
    if (CameraController* camera = GameEntry::Camera()) camera->MoveCamera({-DragSpeed * move.x, -DragSpeed * move.y, 0.0f});
}

void InGameForm::ZoomCamera(float sign)
{
    if (CameraController* camera = GameEntry::Camera()) camera->AddSize(sign);
}

Core::Tile* InGameForm::TileAt(engine::Vec2 screenPos) const
{
    const CameraController* camera = GameEntry::Camera();
    Core::Tilemap* tilemap = GameEntry::Tilemap();
    // Without a camera or a map there is no tile, and callers treat that like a tap that hit none.
    if (camera == nullptr || tilemap == nullptr) return nullptr;
    const engine::Vec3 world = camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0.0f});
    return TileExtension::GetTileByWorldPos(*tilemap, world);
}

// A tap that hits no tile passes null on and so hides the marker.
void InGameForm::SelectTile(engine::Vec2 screenPos) { SelectTile(TileAt(screenPos)); }

void InGameForm::SelectTile(Core::Tile* tile)
{
    engine::GameObject* marker = m_Trans_Select.Get();
    if (marker == nullptr) return;
    if (tile != nullptr) {
        const engine::Vec3 pos = TileExtension::WorldPos(*tile);
        // Only x and y come from the tile; the marker keeps its own depth.
        marker->GetTransform().SetPosition({pos.x, pos.y, marker->GetTransform().Position().z});
        marker->SetActive(true);
    } else {
        marker->SetActive(false);
    }
}

void InGameForm::BuildOrDestroy(engine::Vec2 screenPos)
{
    const BuildMenu* menu = m_BuildMenu.Get();
    if (menu == nullptr) return;
    const Core::Tile* tile = TileAt(screenPos);
    // A tap that hits no tile requests nothing.
    if (tile == nullptr) return;
    // Read in this form's Update, after the frame's fixed step: the action waits for the next
    // step boundary.
    if (menu->IsSelecting())
        PlayerActions::Later(PlayerActions::Build(tile->X(), tile->Y(), menu->BuildingId(), menu->Direction()));
    else if (menu->IsDestroying())
        PlayerActions::Later(PlayerActions::Demolish(tile->X(), tile->Y()));
}
