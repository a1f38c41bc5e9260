/*
 * Parses template JSON into a tree of nodes with their components and children. Parse checks that
 * the text is one JSON object, then ParseNode walks it recursively and fills the nodes in place.
 * Mistakes inside the tree are logged with their position and skipped, leaving the default value,
 * so a template with errors can still be returned. Component fields are carried along as raw JSON
 * and are not checked here.
 */
#include "engine/resources/Template.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

namespace engine {

namespace {
using nlohmann::json;

// The where text is built up on the way down, as in "root.Children[2].Layer", so a message points
// at the exact member.
void Problem(const std::string& path, const std::string& where, const std::string& what)
{
    Log::Error("Template '" + path + "': " + where + ": " + what);
}

// Writes out only after every element has proved to be a number, so a failed read leaves the old
// value. A missing third number becomes 0.
bool ReadVec3(const json& j, Vec3& out)
{
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return true;
}

// Object trees are read, built and destroyed recursively; a hostile template must not be able
// to nest deep enough to exhaust the stack.
constexpr int MaxDepth = 64;

void ParseNode(const std::string& path, const json& j, TemplateNode& node, const std::string& where, int depth = 0)
{
    // The root has depth 0, so nodes down to depth 64 are read and one at depth 65 is refused.
    if (depth > MaxDepth) {
        Problem(path, where, "children nested deeper than " + std::to_string(MaxDepth) + " levels");
        return;
    }
    if (!j.is_object()) {
        Problem(path, where, "an object node must be a JSON object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string at = where + "." + key;
        if (key == "Name") {
            if (v.is_string())
                node.name = v.get<std::string>();
            else
                Problem(path, at, "expected a string");
        } else if (key == "Active") {
            if (v.is_boolean())
                node.active = v.get<bool>();
            else
                Problem(path, at, "expected true or false");
        } else if (key == "Layer") {
            // Stays -1 for a value that is neither a string nor an integer, so the range check
            // below rejects that case as well.
            int layer = -1;
            if (v.is_string())
                layer = Layers::NameToLayer(v.get<std::string>());
            else if (v.is_number_integer())
                layer = v.get<int>();
            if (layer < 0 || layer >= Layers::Count)
                Problem(path, at, "unknown layer " + v.dump());
            else
                node.layer = layer;
        } else if (key == "Position") {
            if (!ReadVec3(v, node.position)) Problem(path, at, "expected [x, y] or [x, y, z]");
        } else if (key == "Rotation") {
            if (v.is_number())
                node.rotation = v.get<float>();
            else
                Problem(path, at, "expected a number");
        } else if (key == "Scale") {
            // ReadVec3 fills a missing z with 0, which would flatten the object, so a two-number
            // scale gets z = 1: [2, 3] becomes (2, 3, 1).
            if (!ReadVec3(v, node.scale))
                Problem(path, at, "expected [x, y] or [x, y, z]");
            else if (v.size() == 2)
                node.scale.z = 1.0f;
        } else if (key == "Components") {
            if (!v.is_array()) {
                Problem(path, at, "expected an array");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                const json& c = v[i];
                const std::string cat = at + "[" + std::to_string(i) + "]";
                // The order matters: c is const, and reading an absent key of a const JSON object
                // with [] is undefined, so contains must come first.
                if (!c.is_object() || !c.contains("Type") || !c["Type"].is_string()) {
                    Problem(path, cat, "a component needs a string \"Type\"");
                    continue;
                }
                TemplateComponent component;
                component.type = c["Type"].get<std::string>();
                // Starts as an empty object, so a component with no further members has {} as its
                // fields and not null.
                component.fields = json::object();
                for (auto f = c.begin(); f != c.end(); ++f) {
                    // Type and Enabled have places of their own in the component, so they are kept
                    // out of fields.
                    if (f.key() == "Type") continue;
                    if (f.key() == "Enabled") {
                        if (f.value().is_boolean())
                            component.enabled = f.value().get<bool>();
                        else
                            Problem(path, cat + ".Enabled", "expected true or false");
                        continue;
                    }
                    component.fields[f.key()] = f.value();
                }
                node.components.push_back(std::move(component));
            }
        } else if (key == "Children") {
            if (!v.is_array()) {
                Problem(path, at, "expected an array");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                TemplateNode child;
                ParseNode(path, v[i], child, at + "[" + std::to_string(i) + "]", depth + 1);
                // The child is added even when ParseNode gave up on it, so a bad entry becomes a
                // node with default values and later siblings keep their positions.
                node.children.push_back(std::move(child));
            }
        } else {
            Problem(path, at, "unknown member");
        }
    }
}
} // namespace

// Returns null only for invalid JSON, a root that is not an object, or an exception while reading;
// problems with single members are just logged.
std::shared_ptr<Template> Template::Parse(std::string path, std::string_view text)
{
    JsonText::Result parsed = JsonText::Parse(text);
    if (!parsed.Ok()) {
        Log::Error("Template '" + path + "' is not valid JSON: " + parsed.Error + ".");
        return nullptr;
    }
    const json& root = parsed.Value;
    if (!root.is_object()) {
        Log::Error("Template '" + path + "' must hold one JSON object.");
        return nullptr;
    }
    auto result = std::make_shared<Template>();
    // path is moved from here, so everything below must use m_Path instead.
    result->m_Path = std::move(path);
    try {
        ParseNode(result->m_Path, root, result->m_Root, "root");
    } catch (const std::exception& e) {
        // The member reads check kinds first; this only keeps a missed case from ending the
        // process.
        Log::Error("Template '" + result->m_Path + "': " + JsonText::Describe(e));
        return nullptr;
    }
    // A root without a name takes the last part of the path: "UI/Button" gives "Button", and a
    // path with no slash is used whole. Children without a name stay unnamed.
    if (result->m_Root.name.empty()) {
        const std::size_t slash = result->m_Path.rfind('/');
        result->m_Root.name = slash == std::string::npos ? result->m_Path : result->m_Path.substr(slash + 1);
    }
    return result;
}

} // namespace engine
