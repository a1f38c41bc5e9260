/*
 * Turns a template's node tree into live scene objects in three stages. The recursive builder
 * creates each object parent first, attaches its components and lets them pull their fields out of
 * the JSON, while references and problems pile up in a shared BuildContext. Once the whole tree
 * exists, the references are resolved against its root, and the root is linked and placed. Only
 * then is the building flag cleared and activation run, because that flag is what holds back Awake
 * and OnEnable until then.
 */
#include "engine/resources/TemplateBuilder.h"

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
using nlohmann::json;

// A reference field waiting for the full tree, since its path may name an object that is built
// later. The handle is the address of a field inside a heap-allocated component, so it stays valid
// while the rest of the clone grows.
struct PendingReference {
    void* handle;
    FieldVisitor::Assign assign;
    std::string path;
    std::string where;
};

// Reads the serialised fields of one component from its template members.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(
        const json& fields, std::string where, std::vector<PendingReference>& refs, std::vector<std::string>& problems)
        : m_Fields(fields), m_Where(std::move(where)), m_Refs(refs), m_Problems(problems)
    {}

    void Field(const char* name, bool& value) override
    {
        if (const json* j = Find(name)) {
            if (j->is_boolean())
                value = j->get<bool>();
            else
                Bad(name, "expected true or false");
        }
    }
    // A number written 3.0 is parsed as floating point and refused here, while 3 is taken.
    // Enumeration fields arrive here too, through the base class template.
    void Field(const char* name, int& value) override
    {
        if (const json* j = Find(name)) {
            if (j->is_number_integer())
                value = j->get<int>();
            else
                Bad(name, "expected an integer");
        }
    }
    void Field(const char* name, float& value) override
    {
        if (const json* j = Find(name)) {
            if (j->is_number())
                value = j->get<float>();
            else
                Bad(name, "expected a number");
        }
    }
    void Field(const char* name, std::string& value) override
    {
        if (const json* j = Find(name)) {
            if (j->is_string())
                value = j->get<std::string>();
            else if (j->is_null())
                value.clear();
            else
                Bad(name, "expected a string");
        }
    }
    void Field(const char* name, Vec2& value) override
    {
        if (const json* j = Find(name)) {
            float v[4];
            if (Numbers(*j, v, 2, "xy"))
                value = {v[0], v[1]};
            else
                Bad(name, "expected [x, y]");
        }
    }
    void Field(const char* name, Vec3& value) override
    {
        if (const json* j = Find(name)) {
            float v[4] = {0, 0, 0, 0};
            // Two numbers are enough, and z then stays at 0: [1, 2] fails the size check for
            // three, passes for two and gives (1, 2, 0).
            if (Numbers(*j, v, 3, "xyz") || Numbers(*j, v, 2, "xy"))
                value = {v[0], v[1], v[2]};
            else
                Bad(name, "expected [x, y, z]");
        }
    }
    void Field(const char* name, Rgba& value) override
    {
        if (const json* j = Find(name)) {
            float v[4] = {1, 1, 1, 1};
            // Alpha may be left out and stays at the preset 1, so [1, 0.5, 0] becomes (1, 0.5, 0,
            // 1).
            if (Numbers(*j, v, 4, "rgba") || Numbers(*j, v, 3, "rgb"))
                value = {v[0], v[1], v[2], v[3]};
            else
                Bad(name, "expected [r, g, b, a]");
        }
    }
    void Field(const char* name, std::vector<std::string>& value) override
    {
        if (const json* j = Find(name)) {
            // The elements are checked before the field is touched, so one bad entry keeps the old
            // list whole. An empty array passes and clears it.
            bool ok = j->is_array();
            if (ok)
                for (const auto& e : *j) ok = ok && e.is_string();
            if (!ok) {
                Bad(name, "expected an array of strings");
                return;
            }
            value.clear();
            for (const auto& e : *j) value.push_back(e.get<std::string>());
        }
    }

    const std::set<std::string>& Seen() const { return m_Seen; }

protected:
    void Reference(const char* name, void* handle, Assign assign) override
    {
        // Null leaves the handle as the component made it; a string is only queued, as Build
        // resolves it later.
        if (const json* j = Find(name)) {
            if (j->is_string())
                m_Refs.push_back({handle, assign, j->get<std::string>(), m_Where + "." + name});
            else if (!j->is_null())
                Bad(name, "expected a path string");
        }
    }

private:
    const json* Find(const char* name)
    {
        // Recorded even when the member is absent, so after Reflect the set holds the names the
        // component asks for.
        m_Seen.insert(name);
        auto it = m_Fields.find(name);
        return it == m_Fields.end() ? nullptr : &*it;
    }
    // Takes an array of exactly n numbers or an object with one-letter keys, whose other members
    // are ignored. A failed call may have written part of out, so callers use it only after a
    // success.
    static bool Numbers(const json& j, float* out, std::size_t n, const char* keys)
    {
        if (j.is_array()) {
            if (j.size() != n) return false;
            for (std::size_t i = 0; i < n; ++i) {
                if (!j[i].is_number()) return false;
                out[i] = j[i].get<float>();
            }
            return true;
        }
        if (j.is_object()) {
            for (std::size_t i = 0; i < n; ++i) {
                auto it = j.find(std::string(1, keys[i]));
                if (it == j.end() || !it->is_number()) return false;
                out[i] = it->get<float>();
            }
            return true;
        }
        return false;
    }
    // Gives lines such as 'Bullet.Components[0] engine.CircleCollider2D.Radius: expected a
    // number'.
    void Bad(const char* name, const char* what) { m_Problems.push_back(m_Where + "." + name + ": " + what); }

    const json& m_Fields;
    std::string m_Where;
    std::vector<PendingReference>& m_Refs;
    std::vector<std::string>& m_Problems;
    std::set<std::string> m_Seen;
};

struct BuildContext {
    Scene& scene;
    const Template& templ;
    std::vector<GameObject*> created;
    std::vector<PendingReference> refs;
    std::vector<std::string> problems;
    bool report;
};
} // namespace

// Friend of GameObject and Scene through this class.
class TemplateBuilderAccess {
public:
    // Builds one node and then its children. The root gets a null parent here, since Build links
    // it to the real one only after references are resolved.
    static GameObject* BuildNode(BuildContext& ctx, const TemplateNode& node, Transform* parent, const std::string& where)
    {
        GameObject* object = ctx.scene.CreateBuildingObject(node.name);
        ctx.created.push_back(object);
        object->m_ActiveSelf = node.active;
        object->SetLayer(node.layer);
        Transform& t = object->GetTransform();
        if (parent != nullptr) t.SetParent(parent, false);
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);

        for (std::size_t i = 0; i < node.components.size(); ++i) {
            const TemplateComponent& tc = node.components[i];
            const std::string at = where + ".Components[" + std::to_string(i) + "] " + tc.type;
            std::unique_ptr<Component> component = ComponentRegistry::Create(tc.type);
            if (!component) {
                if (ctx.report) ctx.problems.push_back(at + ": unknown component type");
                continue;
            }
            Component* c = object->AttachComponent(std::move(component));
            // The object is still building, so this stores the flag without any callback.
            c->SetEnabled(tc.enabled);
            JsonFieldReader reader(tc.fields, at, ctx.refs, ctx.problems);
            c->Reflect(reader);
            // Reflect has run by now, so a member it did not ask for, such as a misspelt name, is
            // unknown.
            if (ctx.report)
                for (auto f = tc.fields.begin(); f != tc.fields.end(); ++f)
                    if (!reader.Seen().contains(f.key())) ctx.problems.push_back(at + "." + f.key() + ": unknown field");
        }
        for (std::size_t i = 0; i < node.children.size(); ++i)
            BuildNode(ctx, node.children[i], &t, where + "/" + (node.children[i].name.empty() ? "?" : node.children[i].name));
        return object;
    }

    // Runs the creation steps once the clone is complete and placed.
    static void Activate(GameObject& root)
    {
        // Flags go first over the entire tree: MarkActivation turns back at an object still marked
        // as building, which would leave that subtree asleep.
        ClearBuilding(root);
        const Transform* parent = root.GetTransform().Parent();
        root.RefreshActivation(parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
    }

private:
    static void ClearBuilding(GameObject& object)
    {
        object.m_Building = false;
        for (Transform* child : object.GetTransform().Children()) ClearBuilding(child->GetGameObject());
    }
};

GameObject* TemplateBuilder::Build(
    Scene& scene, const Template& templ, Transform* parent, const Vec3* position, const float* rotation)
{
    BuildContext ctx{scene, templ, {}, {}, {}, templ.ShouldReport()};
    GameObject* root = TemplateBuilderAccess::BuildNode(ctx, templ.Root(), nullptr, templ.Root().name);

    for (const PendingReference& ref : ctx.refs) {
        GameObject* target = nullptr;
        if (ref.path.empty() || ref.path == ".") {
            target = root;
        } else if (Transform* t = root->GetTransform().Find(ref.path)) {
            target = &t->GetGameObject();
        }
        if (target == nullptr) {
            ctx.problems.push_back(ref.where + ": no object at path '" + ref.path + "'");
            continue;
        }
        // When the object lacks the wanted component, the call has already set the handle to null
        // before returning false.
        if (!ref.assign(ref.handle, target))
            ctx.problems.push_back(ref.where + ": '" + ref.path + "' has no component of the field's type");
    }

    // Placement is world-space: set it once the parent link exists, before any Awake sees it.
    Transform& t = root->GetTransform();
    if (parent != nullptr) t.SetParent(parent, false);
    // A missing half is filled with the root's current world value, so a caller can give the
    // position alone and keep the rotation.
    if (position != nullptr || rotation != nullptr)
        t.SetPositionAndRotation(position != nullptr ? *position : t.Position(), rotation != nullptr ? *rotation : t.Rotation());
    TemplateBuilderAccess::Activate(*root);

    // The template is marked after its first clone even if that found nothing, so later clones
    // skip the unknown-type and unknown-field checks and drop whatever else they gather.
    if (ctx.report) {
        for (const std::string& p : ctx.problems) Log::Error("Template '" + templ.Path() + "': " + p);
        templ.MarkReported();
    }
    return root;
}

} // namespace engine
