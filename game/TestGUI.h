// The debug panel of the game window: four test buttons drawn while a level runs (the main
// menu's demo level included), in every build.
//
// It starts hidden and F1, or a tap of three fingers together on a touch screen, shows or hides
// it, so a player never meets it by accident while a developer reaches it in any build. Its scale is m_Scale (2 unless the scene says otherwise)
// times the UI scale, read whenever the panel is drawn, so it grows with the UI also after the
// window is resized.
//
//   "PathTile"    shows or hides the path arrows
//   "AddMana"     +300 mana
//   "AddHp"       +10 hit points
//   "Exhibition"  opens the exhibition form in the normal UI group
//
// Under the buttons a line counts the live bullets against their budget and says when the
// budget holds the launchers' and dividers' fire (BulletLine).
//
// Drawn through the scene's DebugGuiSystem; without one only PressButton works.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"

namespace engine {
class DebugGui;
}

class TestGUI : public engine::Behaviour {
    REFRACT_COMPONENT("TestGUI")
public:
    static constexpr std::array<const char*, 4> Buttons{"PathTile", "AddMana", "AddHp", "Exhibition"};
    static constexpr std::int32_t ManaStep = 300;
    static constexpr std::int32_t HpStep = 10;

    void Reflect(engine::FieldVisitor& v) override { v.Field("m_Scale", m_Scale); }

    // "Bullets 812 / 8000", with " - holding fire" while the live-bullet budget holds it.
    static std::string BulletLine();

    void OnEnable() override;
    void OnDisable() override;
    // F1 or a three-finger tap shows or hides the panel.
    void Update() override;

    // Does what the button does; false for a label that is none of the four.
    bool PressButton(std::string_view label);

    bool Visible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    void ToggleVisible() { m_Visible = !m_Visible; }
    // Visible and a level runs: the panel is drawn this frame.
    bool PanelShown() const;
    // m_Scale times the UI scale (1 without a UI).
    float PanelScale() const;

    void DrawPanel(engine::DebugGui& gui);

private:
    // True in the frame the last finger of a three-finger tap goes up: exactly three touches,
    // each a tap (quick, unmoved).
    bool ThreeFingerTap();

    float m_Scale = 2.0f;
    int m_MostTouches = 0;
    bool m_TouchSpoiled = false;
    bool m_Visible = false;
    bool m_Subscribed = false;
};
