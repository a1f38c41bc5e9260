// The bind list of a form template, on its root object: the form's controls in a fixed order,
// fetched by index from the form's generated GetBindComponents.
//
// In the template the list is the field "BindComs", one entry per control, written by the
// authoring tool (tools/autobind): "<path from the root>:<component type name>", for example
// "Top/Btn_Start:CommonButton" ("" is the root itself). Entries are resolved on the first
// fetch, after every creation step of the clone has run; a layout rectangle is added to an
// object that has none when the entry asks for one (every UI object is placed by one).
//
// Fetch failures are logged in Chinese ("索引无效" for an index outside the list, "类型无效"
// for an entry that is missing, destroyed or not of the asked kind) and give null.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class ComponentAutoBindTool : public engine::Behaviour {
    REFRACT_COMPONENT("ComponentAutoBindTool")
public:
    ComponentAutoBindTool() = default;

    void Reflect(engine::FieldVisitor& v) override
    {
        v.Field("BindComs", m_BindEntries);
        m_Resolved = false;
    }

    template <class T>
    T* GetBindComponent(int index)
    {
        Resolve();
        if (index < 0 || static_cast<std::size_t>(index) >= m_BindComs.size()) {
            engine::Log::Error("索引无效");
            return nullptr;
        }
        T* bound = dynamic_cast<T*>(m_BindComs[static_cast<std::size_t>(index)].Get());
        if (bound == nullptr || bound->IsDestroying()) {
            engine::Log::Error("类型无效");
            return nullptr;
        }
        return bound;
    }

    std::size_t Count()
    {
        Resolve();
        return m_BindComs.size();
    }
    const std::vector<std::string>& Entries() const { return m_BindEntries; }
    // Appends a component (of this object's tree) to the list; for code-built forms and tests.
    void AddBindCom(engine::Component* component);

private:
    void Resolve();

    std::vector<std::string> m_BindEntries;
    std::vector<engine::Handle<engine::Component>> m_BindComs;
    bool m_Resolved = false;
};
