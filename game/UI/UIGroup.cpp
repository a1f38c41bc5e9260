/*
 * Keeps the forms of one layer in a list and turns their positions into canvas draw orders 10
 * apart.
 */
#include "UI/UIGroup.h"

#include <algorithm>

#include "UI/UIForm.h"
#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(UIGroup)

void UIGroup::Awake()
{
    m_Trans = &GetGameObject();
    m_UIFormList.clear();
}

void UIGroup::AddUIForm(UIForm& form)
{
    m_UIFormList.emplace_back(&form);
    form.GetTransform().SetParent(&GetTransform(), true);
    form.OnDepthChanged(BaseOrder + 10 * static_cast<int>(m_UIFormList.size()));
}

void UIGroup::RemoveUIForm(UIForm& form)
{
    auto it = std::find(m_UIFormList.begin(), m_UIFormList.end(), engine::Handle<UIForm>(&form));
    if (it != m_UIFormList.end()) m_UIFormList.erase(it);
    // With BaseOrder 0, removing the first of the orders 10, 20, 30 leaves 0 and 10; the next form
    // added gets 30, still on top.
    for (std::size_t i = 0; i < m_UIFormList.size(); ++i)
        if (UIForm* f = m_UIFormList[i].Get()) f->OnDepthChanged(BaseOrder + 10 * static_cast<int>(i));
}

bool UIGroup::ContainsUIForm(const UIForm& form) const
{
    // The cast only serves to build a handle for comparison; the form is not changed.
    const engine::Handle<UIForm> h(const_cast<UIForm*>(&form));
    return std::find(m_UIFormList.begin(), m_UIFormList.end(), h) != m_UIFormList.end();
}

UIForm* UIGroup::GetUIForm(std::size_t index) const { return index < m_UIFormList.size() ? m_UIFormList[index].Get() : nullptr; }
