/*
 * Splits an object's name at the underscores and looks up each piece but the last in a prefix
 * table. Each known prefix appends one field name and one component type name, at the same
 * position in the two output lists. The overload taking an object only passes on its name, so
 * scene objects and template nodes follow one rule.
 */
#include "Extension/ComponentAutoBindTool/DefaultAutoBindRuleHelper.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

DefaultAutoBindRuleHelper::DefaultAutoBindRuleHelper()
    : m_PrefixesDict{
          {"Trans", "engine.RectTransform"}, // the placement of a UI object is its layout rectangle
          {"OldAnim", "engine.Animation"},
          {"NewAnim", "engine.Animator"},
          {"Rect", "engine.RectTransform"},
          {"Canvas", "engine.Canvas"},
          {"Group", "engine.CanvasGroup"},
          {"VGroup", "engine.VerticalLayoutGroup"},
          {"HGroup", "engine.HorizontalLayoutGroup"},
          {"GGroup", "engine.GridLayoutGroup"},
          {"TGroup", "engine.ToggleGroup"},
          {"Btn", "CommonButton"},
          {"Img", "engine.Image"},
          {"RImg", "engine.RawImage"},
          {"Txt", "engine.Text"},
          {"TxtP", "engine.Text"},
          {"Input", "engine.InputField"},
          {"Slider", "engine.Slider"},
          {"Mask", "engine.Mask"},
          {"Mask2D", "engine.RectMask2D"},
          {"Tog", "CommonToggle"},
          {"Sbar", "engine.Scrollbar"},
          {"SRect", "engine.ScrollRect"},
          {"Drop", "engine.Dropdown"},
      }
{}

// A linear search that matches the whole prefix, case included, so "Img" does not find "RImg". The
// pointer refers into this helper's table and is valid only as long as the helper lives.
const std::string* DefaultAutoBindRuleHelper::Find(std::string_view prefix) const
{
    for (const auto& [p, type] : m_PrefixesDict)
        if (p == prefix) return &type;
    return nullptr;
}

bool DefaultAutoBindRuleHelper::IsValidBind(
    const engine::GameObject& target, std::vector<std::string>& filedNames, std::vector<std::string>& componentTypeNames)
{
    return IsValidBind(std::string_view(target.Name()), filedNames, componentTypeNames);
}

bool DefaultAutoBindRuleHelper::IsValidBind(
    std::string_view objectName, std::vector<std::string>& filedNames, std::vector<std::string>& componentTypeNames) const
{
    // "Img_Btn_Close" gives the pieces Img, Btn and Close, and so the fields Img_Close and
    // Btn_Close with the types engine.Image and CommonButton.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = objectName.find('_', start);
        pieces.push_back(objectName.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (pieces.size() == 1) return false;
    // A name ending in "_" has an empty last piece: "Btn_" yields the field "Btn_".
    const std::string_view name = pieces.back();
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const std::string_view prefix = pieces[i];
        const std::string* type = Find(prefix);
        if (type == nullptr) {
            engine::Log::Error(std::string(objectName) + "的命名中" + std::string(prefix) + "不存在对应的组件类型，绑定失败");
            return false;
        }
        filedNames.push_back(std::string(prefix) + "_" + std::string(name));
        componentTypeNames.push_back(*type);
    }
    return true;
}
