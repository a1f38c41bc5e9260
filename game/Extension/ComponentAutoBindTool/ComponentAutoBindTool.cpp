/*
 * Turns the template's text entries into component handles, once, on first use. A fetch, a count
 * or an append goes through Resolve, which walks the entries in order and stores one handle for
 * each.
 */
#include "Extension/ComponentAutoBindTool/ComponentAutoBindTool.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

REFRACT_REGISTER_COMPONENT(ComponentAutoBindTool)

void ComponentAutoBindTool::AddBindCom(engine::Component* component)
{
    // Resolve empties the list on its first run, so it must come before the append or the new
    // component would be lost.
    Resolve();
    m_BindComs.emplace_back(component);
}

void ComponentAutoBindTool::Resolve()
{
    if (m_Resolved) return;
    m_Resolved = true;
    m_BindComs.clear();
    engine::Transform& root = GetTransform();
    for (const std::string& entry : m_BindEntries) {
        const std::size_t colon = entry.rfind(':');
        engine::Component* found = nullptr;
        if (colon != std::string::npos) {
            const std::string path = entry.substr(0, colon);
            const std::string type = entry.substr(colon + 1);
            engine::Transform* t = path.empty() ? &root : root.Find(path);
            if (t == nullptr) {
                engine::Log::Error("ComponentAutoBindTool: no object '" + path + "' in " + GetGameObject().Name() + ".");
            } else {
                for (const auto& c : t->GetGameObject().Components())
                    if (!c->IsDestroying() && c->ClassName() == type) {
                        found = c.get();
                        break;
                    }
                if (found == nullptr && type == engine::RectTransform::StaticClassName)
                    found = t->GetGameObject().AddComponent<engine::RectTransform>();
            }
        }
        // A failed entry still takes a slot as null, which keeps the later indexes in step with
        // the generated fetches.
        m_BindComs.emplace_back(found);
    }
}
