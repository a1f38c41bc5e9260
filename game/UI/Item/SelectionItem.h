// One entry of the building palette and of the exhibition: icon, frame, selected mark and
// mana label. A click (press and release on it) runs OnClick with the item; no sound, no
// press scale.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Core {
class BuildingData;
}

class SelectionItem : public engine::Behaviour {
    REFRACT_COMPONENT("SelectionItem")
public:
    engine::Handle<engine::Image> Icon;
    engine::Handle<engine::Image> Frame;
    engine::Handle<engine::Image> SelectedIcon;
    engine::Handle<engine::Text> ManaText;
    std::int32_t BuildingId = 0;
    engine::Multicast<void(SelectionItem*)> OnClick;
    // A mouse over the entry, or a press held LongPressSeconds, asks for its description: the
    // item, or null once that ends. A click that ends a long press is no click.
    engine::Multicast<void(SelectionItem*)> OnDescribe;
    static constexpr float LongPressSeconds = 0.5f;

    // A clone of the selection prefab under content; none, with the fault logged, when the
    // prefab is missing or has no SelectionItem on its root.
    static SelectionItem* Create(engine::Scene& scene, engine::RectTransform* content);

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void Update() override;

    void SetBuilding(std::int32_t id, std::string_view mana);
    // The building's id, its icon and its frame (hidden when it has none); a sprite that does
    // not load shows the default one.
    void ShowBuilding(const Core::BuildingData& data, std::string_view mana);
    void SetIcon(engine::SpritePtr sprite, float rotation);
    void SetFrame(engine::SpritePtr sprite, float rotation);
    void SetFrameVisible(bool visible);
    void SetSelect(bool seleted);

    // A palette entry the player cannot afford now is drawn faint (the whole entry at
    // DimmedAlpha); it can still be selected.
    static constexpr float DimmedAlpha = 0.4f;
    void SetDimmed(bool dimmed);
    bool IsDimmed() const { return m_Dimmed; }

private:
    engine::Handle<engine::RectTransform> m_IconTrans;
    engine::Handle<engine::RectTransform> m_FrameTrans;
    bool m_Dimmed = false;
    bool m_Pressing = false;
    bool m_LongPressed = false;
    float m_PressedFor = 0.0f;
};
