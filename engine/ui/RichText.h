// The rich-text subset of labels: <color=#rrggbb> (or #rrggbbaa), <b>, <size=n>, each closed
// by its </...> tag and nestable. A tag that is not one of these, or is malformed, stays in
// the text as written. Parsing splits the text into runs of one style; a '\n' ends a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

struct RichTextRun {
    std::string text;
    Rgba color{};
    int size = 0;
    bool bold = false;
    bool lineBreak = false; // the run is a line break (its text is empty)
};

class RichText {
public:
    // Appends the runs of `text` to `out` (cleared first). With `rich` false tags are text.
    static void Parse(std::string_view text, Rgba color, int size, bool bold, bool rich, std::vector<RichTextRun>& out);
    // Strips the tags this subset understands (what the label shows as plain text).
    static std::string PlainText(std::string_view text);
};

} // namespace engine
