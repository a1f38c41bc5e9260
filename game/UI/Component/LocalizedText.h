// A label of a form template that shows the text of Key in the player's language, and follows
// a change of language at once. The template's own text stays as the label's text until the
// label is first enabled.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class LocalizedText : public engine::Behaviour {
    REFRACT_COMPONENT("LocalizedText")
public:
    std::string Key;

    void Reflect(engine::FieldVisitor& v) override { v.Field("Key", Key); }
    void OnEnable() override;
    void OnDisable() override;

    // Shows the current language's text on the object's label.
    void Apply();

private:
    bool m_Subscribed = false;
};
