/*
 * Draws a debug panel over a running level and carries out its buttons. OnEnable subscribes
 * DrawPanel to the debug GUI and OnDisable removes it; Update only flips the visible flag, which
 * DrawPanel checks through PanelShown at each draw. PressButton holds the effect of each label and
 * does not need the panel to be shown.
 */
#include "TestGUI.h"

#include <algorithm>

#include <SDL_scancode.h>

#include "Core/Bullet.h"
#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "GameEntry.h"
#include "Map.h"
#include "UI/UIManager.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(TestGUI)

namespace {
using PanelDelegate = engine::Delegate<void(engine::DebugGui&)>;
}

void TestGUI::OnEnable()
{
    // A second subscription would draw the panel twice. Without a GUI system the flag stays false,
    // so a later enable tries again.
    if (m_Subscribed) return;
    if (auto* gui = GetScene().GetSystem<engine::DebugGuiSystem>()) {
        gui->Panels().Subscribe(PanelDelegate::Bind<&TestGUI::DrawPanel>(this));
        m_Subscribed = true;
    }
}

void TestGUI::OnDisable()
{
    if (!m_Subscribed) return;
    if (auto* gui = GetScene().GetSystem<engine::DebugGuiSystem>())
        gui->Panels().Unsubscribe(PanelDelegate::Bind<&TestGUI::DrawPanel>(this));
    m_Subscribed = false;
}

void TestGUI::Update()
{
    auto* system = GetScene().GetSystem<engine::DebugGuiSystem>();
    const bool key = system != nullptr && system->Gui().KeyPressed(SDL_SCANCODE_F1);
    // ThreeFingerTap stands first because it keeps counts between frames: behind the key, the
    // short circuit would skip it in the frame F1 is pressed.
    if (ThreeFingerTap() || key) ToggleVisible();
}

bool TestGUI::ThreeFingerTap()
{
    const auto* input = GetScene().GetSystem<engine::InputSystem>();
    if (input == nullptr) return false;
    int listed = 0;
    int held = 0;
    for (const engine::Finger& finger : input->Fingers()) {
        if (finger.IsMouse() || finger.IsSimulated()) continue;
        ++listed;
        if (finger.Set) ++held;
        // One finger lifted without a tap spoils the whole touch until all fingers are up.
        if (finger.Up && !finger.Tap) m_TouchSpoiled = true;
    }
    m_MostTouches = std::max(m_MostTouches, listed);
    // Fingers may land and lift in different frames: with 1, 3, then 1 listed, m_MostTouches stays
    // 3 until the frame where the last one is listed but no longer held.
    if (listed == 0 || held > 0) return false;
    const bool tap = m_MostTouches == 3 && !m_TouchSpoiled;
    m_MostTouches = 0;
    m_TouchSpoiled = false;
    return tap;
}

bool TestGUI::PanelShown() const { return m_Visible && GameLogic::IsInGame(); }

namespace {
UIManager* FindUI(const engine::Scene& scene)
{
    UIManager* ui = GameEntry::UI();
    return ui != nullptr ? ui : scene.FindObjectOfType<UIManager>();
}
} // namespace

float TestGUI::PanelScale() const
{
    const UIManager* ui = FindUI(GetScene());
    // An m_Scale of 2 with a UI scale of 1.5 gives 3.
    return m_Scale * (ui != nullptr ? ui->UIScale() : 1.0f);
}

bool TestGUI::PressButton(std::string_view label)
{
    if (label == "PathTile") {
        ::Map* map = GameEntry::Map();
        if (map == nullptr) map = GetScene().FindObjectOfType<::Map>();
        if (map != nullptr) map->SetPathVisible(!map->PathVisible());
    } else if (label == "AddMana") {
        PlayerActions::Later(PlayerActions::Mana(ManaStep));
    } else if (label == "AddHp") {
        PlayerActions::Later(PlayerActions::Hp(HpStep));
    } else if (label == "Exhibition") {
        if (UIManager* ui = FindUI(GetScene())) ui->OpenUIForm(UIFormId::ExhibitionForm, UIGroupId::Normal);
    } else {
        return false;
    }
    return true;
}

std::string TestGUI::BulletLine()
{
    std::string line = "Bullets " + std::to_string(Core::Bullet::LiveCount()) + " / " + std::to_string(Core::Bullet::LiveBudget);
    if (Core::Bullet::HoldingFire()) line += " - holding fire";
    return line;
}

void TestGUI::DrawPanel(engine::DebugGui& gui)
{
    if (!PanelShown()) return;
    const float scale = PanelScale();
    engine::DebugGui::BeginPanel("TestGUI", scale);
    // The result of PressButton is dropped here, so a label added to Buttons needs its own branch
    // there or its button does nothing.
    for (const char* label : Buttons)
        if (gui.Button(label)) PressButton(label);
    engine::DebugGui::Text(BulletLine());
    engine::DebugGui::EndPanel();
}
