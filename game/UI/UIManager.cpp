/*
 * Opens and closes forms, tracking them in two maps: groups by id, filled in Awake, and open forms
 * by id. Opening clones the template under its group, registers the form, then runs OnInit,
 * AddUIForm and OnOpen. CloseUIForm takes the form out of its group and the map and destroys its
 * object; a fading form arrives there when its fade routine ends.
 */
#include "UI/UIManager.h"

#include "engine/input/InputSystem.h"

#include <string>
#include <vector>

#include "Constant/Game.h"
#include "UI/UIForm.h"
#include "UI/UIGroup.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(UIManager)

void UIManager::Awake()
{
    m_UIFormDic.clear();
    m_UIGroupDic.clear();
    engine::GameObject* content = UIFormContent.Get();
    if (content == nullptr) {
        engine::Log::Error("UIManager: UIFormContent is not set.");
        return;
    }
    // Active by their own flags: while a cloned tree runs its creation steps, children below
    // the object being created do not report themselves active in the hierarchy yet.
    std::vector<UIGroup*> groups;
    content->GetComponentsInChildren<UIGroup>(groups, true);
    for (UIGroup* group : groups) {
        bool active = true;
        // Walks from the group up to and including the content object; one inactive object on the
        // way excludes the group.
        for (const engine::Transform* t = &group->GetTransform(); t != nullptr && active; t = t->Parent()) {
            active = t->GetGameObject().ActiveSelf();
            if (&t->GetGameObject() == content) break;
        }
        if (active && group->Enabled()) m_UIGroupDic[group->GroupId] = group;
    }
}

UIGroup* UIManager::GetUIGroup(UIGroupId groupId) const
{
    auto it = m_UIGroupDic.find(groupId);
    return it != m_UIGroupDic.end() ? it->second.Get() : nullptr;
}

float UIManager::UIScale() const
{
    const engine::GameObject* content = UIFormContent.Get();
    return content != nullptr ? content->GetTransform().LocalScale().x : 1.0f;
}

UIForm* UIManager::OpenUIForm(UIFormId formId, UIGroupId uiGroupId)
{
    UIForm* open = nullptr;
    // A stale entry whose form has been destroyed counts as not open, and the new form replaces it
    // below.
    if (TryGetUIForm(formId, open)) {
        engine::Log::Error("UIForm '" + ToString(formId) + "' already exist.");
        return open;
    }
    UIGroup* group = GetUIGroup(uiGroupId);
    if (group == nullptr) {
        engine::Log::Error("UIGroup '" + std::to_string(static_cast<int>(uiGroupId)) + "' is not registered; UIForm '" +
            ToString(formId) + "' is not opened.");
        return nullptr;
    }
    UIForm* form = CreateUIForm(formId, *group);
    if (form == nullptr) return nullptr;
    // Registered before the callbacks, so a lookup by id from within them finds this form.
    m_UIFormDic[formId] = form;
    form->OnInit(nullptr);
    // Comes after OnInit because adding calls OnDepthChanged, which needs the canvas that OnInit
    // stores.
    group->AddUIForm(*form);
    form->OnOpen(nullptr);
    return form;
}

UIForm* UIManager::CreateUIForm(UIFormId formId, UIGroup& uiGroup)
{
    const std::string path = std::string(Constant::Game::UIFormPrefabPath) + "/" + ToString(formId);
    engine::ResourceStore& store = m_Store != nullptr ? *m_Store : engine::ResourceStore::Shared();
    const std::shared_ptr<const engine::Template> templ = store.LoadTemplate(path);
    engine::GameObject* clone = templ ? GetScene().Instantiate(*templ, &uiGroup.GetTransform()) : nullptr;
    if (clone == nullptr) {
        engine::Log::Error("UIForm '" + ToString(formId) + "' cannot be created from '" + path + "'.");
        return nullptr;
    }
    UIForm* form = clone->GetComponent<UIForm>();
    if (form == nullptr) {
        engine::Log::Error("UIForm '" + ToString(formId) + "': the template '" + path + "' has no UIForm on its root.");
        // The clone is already in the scene, so it has to be removed when it turns out to have no
        // form.
        GetScene().Destroy(clone);
        return nullptr;
    }
    form->SetManager(this);
    return form;
}

void UIManager::CloseUIForm(UIForm& uiForm)
{
    // A form already closed this frame (its object is being destroyed) is not closed twice.
    if (uiForm.GetGameObject().IsDestroying()) return;
    // Runs while the form is still in its group and registered under its id.
    uiForm.OnClose(nullptr);
    for (auto& [id, group] : m_UIGroupDic) {
        UIGroup* g = group.Get();
        if (g != nullptr && g->ContainsUIForm(uiForm)) {
            g->RemoveUIForm(uiForm);
            break;
        }
    }
    for (auto it = m_UIFormDic.begin(); it != m_UIFormDic.end(); ++it) {
        // Matched by instance, not by id: after CloseAllUIForm a new form may hold the same id
        // while the old one fades, and its entry must stay.
        if (it->second.Get() == &uiForm) {
            m_UIFormDic.erase(it);
            break;
        }
    }
    GetScene().Destroy(&uiForm.GetGameObject());
}

void UIManager::CloseAllUIForm()
{
    // The screen changes under any finger held now: what it began does nothing on the next.
    if (auto* input = GetScene().GetSystem<engine::InputSystem>()) input->CancelFingers();
    // The groups are emptied before the fades end, so a form opened meanwhile counts from
    // BaseOrder + 10 again, and the later CloseUIForm calls find nothing to renumber.
    for (auto& [id, group] : m_UIGroupDic)
        if (UIGroup* g = group.Get()) g->RemoveAll();
    // A copy: a fade of length 0 would close (and unregister) inside the loop.
    const auto forms = m_UIFormDic;
    for (const auto& [id, form] : forms)
        if (UIForm* f = form.Get()) f->Close(true);
    // Frees every id at once, so the same form can be opened again while its old instance is still
    // fading out.
    m_UIFormDic.clear();
}

bool UIManager::TryGetUIForm(UIFormId formId, UIForm*& uiForm) const
{
    auto it = m_UIFormDic.find(formId);
    // The output is overwritten in either case, with null when no live form has the id.
    uiForm = it != m_UIFormDic.end() ? it->second.Get() : nullptr;
    return uiForm != nullptr;
}
