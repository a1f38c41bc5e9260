// A template: a tree of objects described by a JSON file in the resource store, cloned into
// the scene by `Scene::Instantiate`.
//
//   {
//     "Name": "Bullet", "Active": true, "Layer": "Bullet",
//     "Position": [0, 0, 0], "Rotation": 0, "Scale": [1, 1, 1],
//     "Components": [
//       { "Type": "engine.CircleCollider2D", "Radius": 0.1, "IsTrigger": true },
//       { "Type": "Core.Bullet", "Enabled": true, "Sprite": "Body" }
//     ],
//     "Children": [ { "Name": "Body", "Components": [ { "Type": "engine.SpriteRenderer" } ] } ]
//   }
//
// Every member is optional. Component members other than "Type" and "Enabled" are the
// component's serialised fields (see engine/scene/Fields.h); a reference field holds a path
// relative to the root ("" the root itself, "Body/Glow" a descendant).
// Problems (unknown component type, unknown or mistyped field, broken reference) are logged
// once per template as errors naming the template and the field; the clone is built without
// the faulty part.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Vec.h"

namespace engine {

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields; // the members other than "Type" and "Enabled"
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    Vec3 position{};
    float rotation = 0.0f;
    Vec3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Parses a template; problems in the text are logged and the parse goes on where it can.
    // Null only when the text is not JSON or its root is not an object.
    static std::shared_ptr<Template> Parse(std::string path, std::string_view text);

    const std::string& Path() const { return m_Path; }
    const TemplateNode& Root() const { return m_Root; }
    TemplateNode& MutableRoot() { return m_Root; }

    // Problems found while cloning are reported once, not on every clone from a pool.
    bool ShouldReport() const { return !m_Reported; }
    void MarkReported() const { m_Reported = true; }

private:
    std::string m_Path;
    TemplateNode m_Root;
    mutable bool m_Reported = false;
};

} // namespace engine
