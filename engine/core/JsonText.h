// Parsing JSON text that comes from outside (levels, the catalogue, templates, settings a user
// edits) so that nothing the JSON library can throw escapes: every failure, a syntax error as
// much as a number too large for a double ("1e309"), comes back as a message with the byte
// offset where it was found. Readers built on top still catch `nlohmann::json::exception` around
// their own member reads and turn it into their usual error (see `Describe`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    struct Result {
        nlohmann::json Value;
        std::string Error; // empty on success, else "at byte N: what went wrong"
        std::string Message; // the part after "at byte N: "
        std::size_t Byte = 0;
        bool Ok() const { return Error.empty(); }
    };

    static Result Parse(std::string_view text);

    // A library exception's message without its "[json.exception.type_error.302] " tag, which
    // means nothing to a file's author.
    static std::string Describe(const std::exception& e);
};

} // namespace engine
