#include "engine/core/Pattern.h"

#include <re2/re2.h>

namespace engine {

struct Pattern::Compiled {
    explicit Compiled(std::string_view expression, const RE2::Options& options) : Re(expression, options) {}
    RE2 Re;
};

namespace {
RE2::Options Options()
{
    RE2::Options options;
    options.set_log_errors(false);
    // A budget for the compiled program: patterns of MaxLength need far less; a counted repeat
    // that would blow up ("(a{1000}){1000}") is refused rather than built.
    options.set_max_mem(1 << 20);
    return options;
}
} // namespace

Pattern::Pattern(std::string_view expression)
{
    if (expression.size() > MaxLength) {
        m_Error = "the pattern is " + std::to_string(expression.size()) + " characters long, above the limit of " +
            std::to_string(MaxLength);
        return;
    }
    auto compiled = std::make_unique<Compiled>(expression, Options());
    if (!compiled->Re.ok()) {
        m_Error = compiled->Re.error();
        if (m_Error.empty()) m_Error = "the pattern cannot be compiled";
        return;
    }
    m_Compiled = std::move(compiled);
}

Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

bool Pattern::FullMatch(std::string_view text) const { return m_Compiled != nullptr && RE2::FullMatch(text, m_Compiled->Re); }

} // namespace engine
