// Scripts are written by hand and passed on the command line: any bytes must give actions or
// FILE:LINE: problems (never both, never a crash, a hang or a runaway allocation), and every
// pattern a script that parsed holds must compile and match in bounded time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Play/HeadlessScript.h"
#include "engine/core/Pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    HeadlessScript::ParseResult result = HeadlessScript::Parse(text, "fuzz");
    if (!result.Ok()) {
        if (!result.Actions.empty() || result.Errors.size() > 51) std::abort();
        for (const std::string& error : result.Errors)
            if (error.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    for (const HeadlessScript::Action& action : result.Actions) {
        const HeadlessScript::Condition& c = action.Cond;
        if (c.What != HeadlessScript::Condition::Kind::Text || c.Text.empty() || c.Text[0] != '~') continue;
        const engine::Pattern pattern(std::string_view(c.Text).substr(1));
        if (!pattern.Ok()) std::abort();
        // A label as long as the script, against the pattern: matching must stay linear.
        (void)pattern.FullMatch(text);
        (void)pattern.FullMatch(c.Text);
    }
    return 0;
}
