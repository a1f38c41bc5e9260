// One layer of forms below the manager's UIFormContent. Forms stack in opening order; each
// gets the draw order BaseOrder + 10 × its position counted from 1 when added, and after a
// removal the remaining ones are renumbered from BaseOrder + 0 (the stacking stays the same).
#pragma once

#include <cstddef>
#include <vector>

#include "UI/UIGroupId.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class UIForm;

class UIGroup : public engine::Behaviour {
    REFRACT_COMPONENT("UIGroup")
public:
    UIGroupId GroupId = UIGroupId::Normal;
    int BaseOrder = 0;

    void Reflect(engine::FieldVisitor& v) override
    {
        v.Field("GroupId", GroupId);
        v.Field("BaseOrder", BaseOrder);
    }
    void Awake() override;

    void AddUIForm(UIForm& form);
    void RemoveUIForm(UIForm& form);
    bool ContainsUIForm(const UIForm& form) const;
    // Empties the list without renumbering or callbacks.
    void RemoveAll() { m_UIFormList.clear(); }

    std::size_t Count() const { return m_UIFormList.size(); }
    // Bottom first; none for an index past the end or a destroyed form.
    UIForm* GetUIForm(std::size_t index) const;

private:
    std::vector<engine::Handle<UIForm>> m_UIFormList;
    engine::Handle<engine::GameObject> m_Trans;
};
