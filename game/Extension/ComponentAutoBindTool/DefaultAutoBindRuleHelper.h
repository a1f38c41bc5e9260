// The default naming rule: an object named <Prefix>_<Name> (several prefixes allowed,
// "Img_Btn_Close") binds, for each prefix, its component of the prefix's kind into the field
// m_<Prefix>_<Name>. A name without "_" binds nothing and is not an error; a prefix not in
// the table (also the empty one between two "_") is logged in Chinese and fails the object,
// keeping what earlier prefixes appended.
//
// The table holds the engine's own type names ("engine.Text"); kinds the engine does not
// have (animations, masks, scroll views ...) keep a name so the table is complete, and no
// component of theirs will be found.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Extension/ComponentAutoBindTool/IAutoBindRuleHelper.h"

class DefaultAutoBindRuleHelper : public IAutoBindRuleHelper {
public:
    DefaultAutoBindRuleHelper();

    bool IsValidBind(const engine::GameObject& target, std::vector<std::string>& filedNames,
        std::vector<std::string>& componentTypeNames) override;
    // The rule applied to an object name (what the authoring tool uses on template nodes).
    bool IsValidBind(
        std::string_view objectName, std::vector<std::string>& filedNames, std::vector<std::string>& componentTypeNames) const;

    // The component type name of a prefix, or null.
    const std::string* Find(std::string_view prefix) const;
    const std::vector<std::pair<std::string, std::string>>& Prefixes() const { return m_PrefixesDict; }

private:
    // In the table's order.
    std::vector<std::pair<std::string, std::string>> m_PrefixesDict;
};
