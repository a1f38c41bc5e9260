/*
 * Splits text into runs of one style each, with line breaks as runs of their own, and reads b,
 * color= and size= tags when rich is set. Parse keeps a stack of styles whose top applies to the
 * characters being collected, and flush turns those into a run. Malformed, unknown or wrongly
 * nested tags stay in the text as typed.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

namespace engine {

namespace {
struct Style {
    Rgba color;
    int size;
    bool bold;
};

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view v, Rgba& out)
{
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    // Alpha stays 1 when only three pairs are given: #FF8000 becomes 1, 0.502, 0, 1.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        const int hi = Hex(v[1 + i * 2]);
        const int lo = Hex(v[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only on success, because Parse goes on using the same style after a refused tag.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseSize(std::string_view v, int& out)
{
    // Four digits at most keep n within 9999, so it cannot overflow.
    if (v.empty() || v.size() > 4) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return false;
    out = n;
    return true;
}

// Kinds of tag on the stack, so a closing tag only closes what it names.
enum class Tag { Color, Bold, Size };
} // namespace

void RichText::Parse(std::string_view text, Rgba color, int size, bool bold, bool rich, std::vector<RichTextRun>& out)
{
    out.clear();
    // The arguments form the bottom style and have no tag, so styles is one longer than tags and
    // is not empty even after the last closing tag.
    std::vector<Style> styles{{color, size, bold}};
    std::vector<Tag> tags;
    std::string current;
    auto flush = [&]() {
        if (current.empty()) return;
        const Style& s = styles.back();
        out.push_back({current, s.color, s.size, s.bold, false});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush();
            out.push_back({{}, styles.back().color, styles.back().size, styles.back().bold, true});
            ++i;
            continue;
        }
        if (rich && c == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Style next = styles.back();
                bool handled = false;
                bool opening = false;
                Tag kind = Tag::Bold;
                if (tag == "b") {
                    next.bold = true;
                    handled = opening = true;
                    kind = Tag::Bold;
                } else if (tag.substr(0, 6) == "color=" && ParseColor(tag.substr(6), next.color)) {
                    handled = opening = true;
                    kind = Tag::Color;
                } else if (tag.substr(0, 5) == "size=" && ParseSize(tag.substr(5), next.size)) {
                    handled = opening = true;
                    kind = Tag::Size;
                } else if (tag == "/b" || tag == "/color" || tag == "/size") {
                    kind = tag == "/b" ? Tag::Bold : (tag == "/color" ? Tag::Color : Tag::Size);
                    // Only the innermost open tag can be closed: after b and then size, a closing
                    // b is plain text until size is closed.
                    handled = !tags.empty() && tags.back() == kind;
                }
                if (handled) {
                    // The text collected so far has the old style, so it becomes a run before the
                    // stack changes.
                    flush();
                    if (opening) {
                        styles.push_back(next);
                        tags.push_back(kind);
                    } else {
                        styles.pop_back();
                        tags.pop_back();
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Of a refused tag only the opening bracket is taken here; scanning resumes right after
        // it, so a valid tag further on is still found.
        current.push_back(c);
        ++i;
    }
    flush();
}

std::string RichText::PlainText(std::string_view text)
{
    std::vector<RichTextRun> runs;
    // Only the text of the runs is used, so the colour and size passed do not matter.
    Parse(text, {}, 1, false, true, runs);
    std::string plain;
    for (const auto& run : runs) plain += run.lineBreak ? std::string("\n") : run.text;
    return plain;
}

} // namespace engine
