// The form manager: opens forms by id into a group, at most one open instance per id, and
// closes them (at once, or all with a fade). Forms are made fresh from their template
// "Prefab/UIForm/<name of the id>" on every opening and destroyed on closing.
//
// The groups are the active UIGroup behaviours on UIFormContent and below it, found once when
// the manager is made (a later group with the same id replaces an earlier one). UIFormContent
// is the scene's root UI canvas: the UI system sets its local scale to the UI scale.
//
// Failures: opening an id that is open logs "UIForm '<name>' already exist." and returns the
// open form unchanged. A group that is not registered, a missing template or a template
// without a UIForm on its root is logged and opening returns null with nothing registered.
#pragma once

#include <map>

#include "UI/UIFormId.h"
#include "UI/UIGroupId.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace engine {
class ResourceStore;
}
class UIForm;
class UIGroup;

class UIManager : public engine::Behaviour {
    REFRACT_COMPONENT("UIManager")
public:
    engine::Handle<engine::GameObject> UIFormContent;

    void Reflect(engine::FieldVisitor& v) override { v.Field("UIFormContent", UIFormContent); }
    void Awake() override;

    UIForm* OpenUIForm(UIFormId formId, UIGroupId uiGroupId);
    void CloseUIForm(UIForm& uiForm);
    void CloseAllUIForm();
    bool TryGetUIForm(UIFormId formId, UIForm*& uiForm) const;
    UIForm* CreateUIForm(UIFormId formId, UIGroup& uiGroup);

    UIGroup* GetUIGroup(UIGroupId groupId) const;
    // The scale of UIFormContent (1 without it).
    float UIScale() const;
    // Where templates come from; the shared store unless set (tests).
    void SetResourceStore(engine::ResourceStore* store) { m_Store = store; }

private:
    std::map<UIFormId, engine::Handle<UIForm>> m_UIFormDic;
    std::map<UIGroupId, engine::Handle<UIGroup>> m_UIGroupDic;
    engine::ResourceStore* m_Store = nullptr;
};
