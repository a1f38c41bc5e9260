// A button with an on and an off picture. Every press plays the click sound (the button's
// first click subscriber) and then flips the toggle with its callback. A new toggle is off and
// shows what its template shows; SetIsOn with the current value does nothing at all. A toggle
// without an off picture shows the template's picture again when turned off, so off always
// looks like a toggle never pressed.
#pragma once

#include <string>

#include "UI/Component/CommonButton.h"
#include "engine/core/Delegate.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

class CommonToggle : public CommonButton {
    REFRACT_COMPONENT("CommonToggle")
public:
    // Sprite paths in the template; either may be set in code as a sprite instead.
    engine::SpritePtr OnSprite;
    engine::SpritePtr OffSprite;
    engine::Handle<engine::Image> bg;
    engine::Multicast<void(bool)> OnValueChanged;

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool value) { SetIsOn(value, true); }
    void SetIsOn(bool value, bool invokeCallback);
    void SetIsOnWithoutCallback(bool value) { SetIsOn(value, false); }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void Flip();

    bool m_IsOn = false;
    // bg as the template made it: the off look when there is no off picture.
    engine::SpritePtr m_TemplateSprite;
    engine::Vec2 m_TemplateSize{};
    std::string m_OnSpritePath;
    std::string m_OffSpritePath;
};
