// Typed reads of JSON members for the level and catalogue readers. Each read leaves the target
// untouched and returns an error text when the value has the wrong kind or does not fit;
// absent and null members are the caller's business (they keep the default).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Core {

class JsonRead {
public:
    using Json = nlohmann::json;

    // The member, or nullptr when it is absent or null.
    static const Json* Member(const Json& object, const char* name)
    {
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    static std::string KindName(const Json& value)
    {
        if (value.is_number_float()) return "a fractional number";
        if (value.is_number()) return "an integer";
        if (value.is_boolean()) return "a boolean";
        if (value.is_string()) return "a string";
        if (value.is_array()) return "an array";
        if (value.is_object()) return "an object";
        return "null";
    }

    static std::optional<std::string> Int32(const Json& value, std::int32_t& out)
    {
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return std::to_string(v) + " does not fit a 32-bit integer";
            out = static_cast<std::int32_t>(v);
            return std::nullopt;
        }
        if (value.is_number_integer()) {
            auto v = value.get<std::int64_t>();
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return std::to_string(v) + " does not fit a 32-bit integer";
            out = static_cast<std::int32_t>(v);
            return std::nullopt;
        }
        return "expected an integer, got " + KindName(value);
    }

    static std::optional<std::string> Float(const Json& value, float& out)
    {
        if (!value.is_number()) return "expected a number, got " + KindName(value);
        out = static_cast<float>(value.get<double>());
        return std::nullopt;
    }

    static std::optional<std::string> Bool(const Json& value, bool& out)
    {
        if (!value.is_boolean()) return "expected true or false, got " + KindName(value);
        out = value.get<bool>();
        return std::nullopt;
    }

    static std::optional<std::string> String(const Json& value, std::string& out)
    {
        if (!value.is_string()) return "expected a string, got " + KindName(value);
        out = value.get<std::string>();
        return std::nullopt;
    }
};

} // namespace Core
