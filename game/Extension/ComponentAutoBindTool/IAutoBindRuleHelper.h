// The naming rule that decides which components of a template object are bound, and into
// which fields (see DefaultAutoBindRuleHelper).
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class IAutoBindRuleHelper {
public:
    virtual ~IAutoBindRuleHelper() = default;
    // Appends the field names (without "m_") and component type names the object binds;
    // false when it binds nothing or its name breaks the rule.
    virtual bool IsValidBind(
        const engine::GameObject& target, std::vector<std::string>& filedNames, std::vector<std::string>& componentTypeNames) = 0;
};
