// A text pattern matched against a whole text, for patterns that come from outside (scripts).
//
// Promises: compiling and matching take time linear in the pattern and the text and never
// recurse, so no pattern or text can exhaust the stack or hang; a pattern longer than
// MaxLength, or one using what the engine does not support (back references, look-around), is
// refused with a reason instead of compiled. The syntax is RE2's, which covers the common
// subset of regular expressions (classes, alternation, groups, counted repeats, anchors).
//
// This class is the one place that knows the matching library: a build without it supplies
// another Pattern.cpp with the same promises.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Pattern {
public:
    static constexpr std::size_t MaxLength = 1000;

    explicit Pattern(std::string_view expression);
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    bool Ok() const { return m_Error.empty(); }
    // Why the pattern was refused; empty when it compiled.
    const std::string& Error() const { return m_Error; }

    // Whether the pattern matches all of `text`; false for a refused pattern.
    bool FullMatch(std::string_view text) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> m_Compiled;
    std::string m_Error;
};

} // namespace engine
