#include "Extension/ComponentAutoBindTool/AutoBindCodeGenerator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "Extension/ComponentAutoBindTool/DefaultAutoBindRuleHelper.h"
#include "engine/core/Files.h"

namespace {
using nlohmann::ordered_json;

struct Binding {
    std::string field;
    std::string type;
    std::string entry;
};

bool HasComponent(const ordered_json& node, const std::string& type)
{
    // Every UI object is placed by a layout rectangle (added when the template lists none).
    if (type == "engine.RectTransform") return true;
    auto it = node.find("Components");
    if (it == node.end() || !it->is_array()) return false;
    for (const auto& c : *it)
        if (c.is_object() && c.value("Type", std::string()) == type) return true;
    return false;
}

void Walk(const ordered_json& node, const std::string& path, const DefaultAutoBindRuleHelper& rule, std::vector<Binding>& out,
    std::vector<std::string>& errors)
{
    const std::string name = node.value("Name", std::string());
    std::vector<std::string> fields;
    std::vector<std::string> types;
    if (rule.IsValidBind(name, fields, types)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!HasComponent(node, types[i])) {
                errors.push_back("'" + (path.empty() ? name : path) + "' has no " + types[i] + " for m_" + fields[i] + ".");
                continue;
            }
            out.push_back({"m_" + fields[i], types[i], path + ":" + types[i]});
        }
    }
    auto children = node.find("Children");
    if (children == node.end() || !children->is_array()) return;
    for (const auto& child : *children) {
        if (!child.is_object()) continue;
        const std::string childName = child.value("Name", std::string());
        Walk(child, path.empty() ? childName : path + "/" + childName, rule, out, errors);
    }
}
} // namespace

bool AutoBindCodeGenerator::CppType(const std::string& typeName, std::string& cppType, std::string& include)
{
    static const std::map<std::string, std::pair<std::string, std::string>> types = {
        {"engine.RectTransform", {"engine::RectTransform", "engine/ui/RectTransform.h"}},
        {"engine.Canvas", {"engine::Canvas", "engine/ui/Canvas.h"}},
        {"engine.CanvasGroup", {"engine::CanvasGroup", "engine/ui/CanvasGroup.h"}},
        {"engine.VerticalLayoutGroup", {"engine::VerticalLayoutGroup", "engine/ui/VerticalLayoutGroup.h"}},
        {"engine.HorizontalLayoutGroup", {"engine::HorizontalLayoutGroup", "engine/ui/HorizontalLayoutGroup.h"}},
        {"engine.GridLayoutGroup", {"engine::GridLayoutGroup", "engine/ui/GridLayoutGroup.h"}},
        {"engine.Image", {"engine::Image", "engine/ui/Image.h"}},
        {"engine.Text", {"engine::Text", "engine/ui/Text.h"}},
        {"engine.Slider", {"engine::Slider", "engine/ui/Slider.h"}},
        {"CommonButton", {"CommonButton", "UI/Component/CommonButton.h"}},
        {"CommonToggle", {"CommonToggle", "UI/Component/CommonToggle.h"}},
    };
    auto it = types.find(typeName);
    if (it == types.end()) return false;
    cppType = it->second.first;
    include = it->second.second;
    return true;
}

bool AutoBindCodeGenerator::Generate(std::string_view templateText, const std::string& formName, const std::string& formInclude,
    const std::string& headerInclude, Output& out, std::vector<std::string>& errors)
{
    ordered_json templ = ordered_json::parse(templateText, nullptr, false);
    if (templ.is_discarded() || !templ.is_object()) {
        errors.push_back("the template of " + formName + " is not a JSON object.");
        return false;
    }
    const DefaultAutoBindRuleHelper rule;
    std::vector<Binding> bindings;
    const std::size_t errorsBefore = errors.size();
    Walk(templ, "", rule, bindings, errors);

    std::set<std::string> seen;
    std::set<std::string> includes;
    std::vector<std::string> cppTypes;
    for (const Binding& b : bindings) {
        if (!seen.insert(b.field).second) errors.push_back("two objects bind " + b.field + ".");
        std::string cpp;
        std::string include;
        if (!CppType(b.type, cpp, include)) errors.push_back(b.field + ": no C++ type for the component " + b.type + ".");
        includes.insert(include);
        cppTypes.push_back(cpp);
    }
    if (errors.size() != errorsBefore) return false;

    // The bind list, on the root's ComponentAutoBindTool (added when missing).
    ordered_json entries = ordered_json::array();
    for (const Binding& b : bindings) entries.push_back(b.entry);
    ordered_json& components = templ["Components"];
    if (!components.is_array()) components = ordered_json::array();
    ordered_json* tool = nullptr;
    for (auto& c : components)
        if (c.is_object() && c.value("Type", std::string()) == "ComponentAutoBindTool") tool = &c;
    if (tool == nullptr) {
        components.push_back({{"Type", "ComponentAutoBindTool"}});
        tool = &components.back();
    }
    (*tool)["BindComs"] = entries;
    out.templateText = templ.dump(2) + "\n";

    const std::string banner = "// Generated by tools/autobind from the template of " + formName + "; do not edit.\n";
    const std::string macro = "REFRACT_BIND_COMPONENTS_" + formName;
    std::string h = banner + "#pragma once\n\n";
    h += "#include \"engine/scene/GameObject.h\"\n#include \"engine/scene/Handle.h\"\n";
    for (const std::string& include : includes) h += "#include \"" + include + "\"\n";
    h += "\n// The controls of " + formName + " bound from its template, in the order of its bind list.\n";
    h += "#define " + macro + " \\\n";
    h += "private: \\\n";
    out.fields.clear();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        h += "    engine::Handle<" + cppTypes[i] + "> " + bindings[i].field + "; \\\n";
        out.fields.push_back(bindings[i].field);
    }
    h += "    void GetBindComponents(engine::GameObject& go);\n";
    out.headerText = h;

    std::string s = banner;
    s += "#include \"" + formInclude + "\"\n";
    if (headerInclude != formInclude) s += "#include \"" + headerInclude + "\"\n";
    s += "\n#include \"Extension/ComponentAutoBindTool/ComponentAutoBindTool.h\"\n#include \"engine/core/Log.h\"\n\n";
    s += "void " + formName + "::GetBindComponents(engine::GameObject& go)\n{\n";
    s += "    ComponentAutoBindTool* autoBindTool = go.GetComponent<ComponentAutoBindTool>();\n";
    s += "    if (autoBindTool == nullptr) {\n";
    s += "        engine::Log::Error(\"" + formName + ": no ComponentAutoBindTool on \" + go.Name() + \".\");\n";
    s += "        return;\n    }\n";
    for (std::size_t i = 0; i < bindings.size(); ++i)
        s += "    " + bindings[i].field + " = autoBindTool->GetBindComponent<" + cppTypes[i] + ">(" + std::to_string(i) + ");\n";
    s += "}\n";
    out.sourceText = s;
    return true;
}

namespace {
std::string Expand(const std::string& pattern, const std::string& name)
{
    std::string out = pattern;
    for (std::size_t at = out.find("{}"); at != std::string::npos; at = out.find("{}", at + name.size()))
        out.replace(at, 2, name);
    return out;
}

bool PlainName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string ReadOr(const std::filesystem::path& path, bool& exists)
{
    auto text = engine::Files::ReadText(path);
    exists = text.has_value();
    return text ? *text : std::string();
}
} // namespace

std::vector<std::string> AutoBindCodeGenerator::FormNames(const std::string& resourcesDir)
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(resourcesDir) / "Prefab" / "UIForm";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool AutoBindCodeGenerator::Regenerate(const std::string& resourcesDir, const std::string& outDir, const std::string& formName,
    const std::string& formIncludePattern, const std::string& headerIncludePattern, bool write, std::vector<std::string>& changed,
    std::vector<std::string>& errors)
{
    if (!PlainName(formName)) {
        errors.push_back("'" + formName + "' is not a form name (letters, digits and '_' only).");
        return false;
    }
    const std::filesystem::path templPath = std::filesystem::path(resourcesDir) / "Prefab" / "UIForm" / (formName + ".json");
    bool exists = false;
    const std::string templText = ReadOr(templPath, exists);
    if (!exists) {
        errors.push_back("cannot read " + templPath.string() + ".");
        return false;
    }
    Output out;
    if (!Generate(templText, formName, Expand(formIncludePattern, formName), Expand(headerIncludePattern, formName), out, errors))
        return false;
    const std::filesystem::path header = std::filesystem::path(outDir) / (formName + ".BindComponents.h");
    const std::filesystem::path source = std::filesystem::path(outDir) / (formName + ".BindComponents.cpp");
    const std::pair<std::filesystem::path, const std::string*> files[] = {
        {templPath, &out.templateText}, {header, &out.headerText}, {source, &out.sourceText}};
    bool ok = true;
    for (const auto& [path, text] : files) {
        bool present = false;
        if (ReadOr(path, present) == *text && present) continue;
        changed.push_back(path.string());
        if (!write) continue;
        if (auto failure = engine::Files::WriteAtomic(path, *text)) {
            errors.push_back("cannot write " + path.string() + ": " + *failure);
            ok = false;
        }
    }
    return ok;
}
