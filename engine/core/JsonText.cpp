#include "engine/core/JsonText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The library's own tree builder, except that a failure is recorded with its offset instead of
// thrown: the number-overflow error, for one, is an out_of_range exception that carries no
// byte offset of its own.
class RecordingBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit RecordingBuilder(Json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*token*/, const Exception& e)
    {
        m_Byte = position;
        m_Message = JsonText::Describe(e);
        return false;
    }

    std::size_t Byte() const { return m_Byte; }
    const std::string& Message() const { return m_Message; }

private:
    std::size_t m_Byte = 0;
    std::string m_Message;
};

} // namespace

JsonText::Result JsonText::Parse(std::string_view text)
{
    Result result;
    try {
        RecordingBuilder builder(result.Value);
        if (!Json::sax_parse(text.begin(), text.end(), &builder) || !builder.Message().empty()) {
            result.Byte = builder.Byte();
            result.Message = builder.Message().empty() ? std::string("malformed JSON") : builder.Message();
            result.Error = "at byte " + std::to_string(result.Byte) + ": " + result.Message;
            result.Value = Json();
        }
    } catch (const std::exception& e) {
        // Not expected from the builder above; kept so no input can end the process.
        result.Message = Describe(e);
        result.Error = "at byte 0: " + result.Message;
        result.Value = Json();
    }
    return result;
}

std::string JsonText::Describe(const std::exception& e)
{
    std::string what = e.what();
    if (!what.empty() && what[0] == '[') {
        const auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

} // namespace engine
