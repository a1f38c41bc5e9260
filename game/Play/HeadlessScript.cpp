/*
 * Turns script text into a list of actions, or into a list of messages that say which line is
 * wrong and why. Each line is checked for UTF-8, cut at its comment, split into words, relieved of
 * an optional leading time and handed to the action parser, which passes waitfor and expect on to
 * the condition parser. Words are views into the line, and free text is cut from the line itself
 * so that its inner blanks survive. Parsers return an empty string for success. A script is
 * accepted whole or not at all, and nothing is run here.
 */
#include "Play/HeadlessScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "UI/UIFormId.h"
#include "engine/core/Compat.h"
#include "engine/core/Files.h"
#include "engine/core/Pattern.h"
#include "engine/core/Utf8.h"

// Sections: words and numbers · directions and comparisons · conditions · actions · loading and
// parsing a whole script.

namespace {

// A script with thousands of broken lines would drown the useful first messages.
constexpr std::size_t MaxErrors = 50;

// The carriage return counts as blank, so lines ending in CR LF parse like those ending in LF
// alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The views point into the caller's text and are valid only as long as it is. Runs of blanks never
// give an empty word.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The line from the given word to its end, as written (inner blanks kept).
std::string Rest(std::string_view line, const std::vector<std::string_view>& w, std::size_t from)
{
    // The offset comes from pointer subtraction, so w must hold views into this same line. In
    // "expect text Panel/Title Wave  3" from word 3, the result is "Wave  3" with both blanks.
    if (from >= w.size()) return {};
    std::string_view rest = line.substr(static_cast<std::size_t>(w[from].data() - line.data()));
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    return std::string(rest);
}

// The whole word must be used up: "12a" stops at the a and fails, though out may already hold 12.
// A leading plus and values beyond 32 bits fail too.
bool ToInt(std::string_view word, std::int32_t& out)
{
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size();
}

// The finite check keeps infinity and NaN out of every time, coordinate and comparison in a
// script.
bool ToNumber(std::string_view word, double& out)
{
    auto [end, ec] = engine::FromChars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
}

bool ToTime(std::string_view word, double& out) { return ToNumber(word, out) && out >= 0.0; }

// The range is checked while the value is still a double, since converting one too large for a
// float would be undefined.
bool ToFloat(std::string_view word, float& out)
{
    double d = 0.0;
    if (!ToNumber(word, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Only the first character decides. "-1 build ..." is thus reported as a bad time rather than as
// an unknown action.
bool LooksLikeNumber(std::string_view word)
{
    return !word.empty() &&
        (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+' || word[0] == '.');
}

bool ToDirection(std::string_view word, Core::Direction& out)
{
    // The position of a name is cast to Core::Direction, so this order must follow the enum's
    // values. "Right" and "3" give the same direction. Names are case-sensitive.
    static constexpr std::string_view Names[] = {
        "None", "Up", "UpRight", "Right", "DownRight", "Down", "DownLeft", "Left", "UpLeft"};
    for (std::size_t i = 0; i < std::size(Names); ++i) {
        if (word == Names[i]) {
            out = static_cast<Core::Direction>(i);
            return true;
        }
    }
    std::int32_t number = 0;
    if (ToInt(word, number) && number >= 0 && number <= 8) {
        out = static_cast<Core::Direction>(number);
        return true;
    }
    return false;
}

bool ToCompare(std::string_view word, HeadlessScript::Compare& out)
{
    using C = HeadlessScript::Compare;
    static constexpr std::pair<std::string_view, C> Ops[] = {{"=", C::Equal}, {"==", C::Equal}, {"!=", C::NotEqual},
        {"<", C::Less}, {"<=", C::LessEqual}, {">", C::Greater}, {">=", C::GreaterEqual}};
    for (const auto& [name, op] : Ops) {
        if (word == name) {
            out = op;
            return true;
        }
    }
    return false;
}

// A condition from w[first...]; the empty string when it parsed, else what is wrong.
std::string ParseCondition(
    std::string_view line, const std::vector<std::string_view>& w, std::size_t first, HeadlessScript::Condition& c)
{
    using K = HeadlessScript::Condition::Kind;
    static const char* const Usage =
        "a condition is one of: form NAME open|closed, text PATH TEXT, mana|hp|wave|killed|speed [OP] NUMBER, "
        "level NAME, gameover yes|no, setting KEY VALUE, dimmed PATH yes|no";
    if (first >= w.size()) return std::string("missing condition; ") + Usage;
    const std::string_view what = w[first];
    // The count includes the condition's own word, so "form NAME open" has n = 3.
    const std::size_t n = w.size() - first;
    if (what == "form") {
        c.What = K::FormOpen;
        if (n != 3 || (w[first + 2] != "open" && w[first + 2] != "closed")) return "form takes: NAME open|closed";
        // The name is checked against the known forms now, so a misspelling fails at load instead
        // of waiting for a form that can never open.
        if (ToUIFormId(w[first + 1]) == UIFormId::None) return "unknown form '" + std::string(w[first + 1]) + "'";
        c.Name = std::string(w[first + 1]);
        c.Flag = w[first + 2] == "open";
        return {};
    }
    if (what == "text") {
        c.What = K::Text;
        // Two words are enough: "text PATH" alone leaves the text empty, which is how a script
        // asks for an empty label.
        if (n < 2) return "text takes: PATH TEXT (the text may be empty)";
        c.Path = std::string(w[first + 1]);
        c.Text = Rest(line, w, first + 2);
        // A leading ~ marks the rest as a pattern. It is compiled here only to refuse a bad one
        // early; the stored text keeps its ~.
        if (!c.Text.empty() && c.Text[0] == '~') {
            const engine::Pattern pattern(std::string_view(c.Text).substr(1));
            if (!pattern.Ok()) {
                // A refused pattern may be very long; the start is enough to find it.
                const std::string shown = c.Text.size() > 61 ? c.Text.substr(1, 60) + "..." : c.Text.substr(1);
                return "text: '" + shown + "' is not a pattern that can be used (" + pattern.Error() + ")";
            }
        }
        return {};
    }
    static constexpr std::pair<std::string_view, K> Numbers[] = {
        {"mana", K::Mana}, {"hp", K::Hp}, {"wave", K::Wave}, {"killed", K::Killed}, {"speed", K::Speed}};
    for (const auto& [name, kind] : Numbers) {
        if (what != name) continue;
        c.What = kind;
        std::size_t at = first + 1;
        // "mana >= 50" has n = 3, so the operator is read and the index moves on to the number.
        // "mana 50" has n = 2 and leaves Op at its default.
        if (n == 3) {
            if (!ToCompare(w[at], c.Op)) return "unknown comparison '" + std::string(w[at]) + "' (= != < <= > >=)";
            ++at;
        } else if (n != 2) {
            return std::string(name) + " takes: [OP] NUMBER";
        }
        if (!ToNumber(w[at], c.Number)) return std::string(name) + ": '" + std::string(w[at]) + "' is not a number";
        return {};
    }
    if (what == "level") {
        c.What = K::Level;
        if (n < 2) return "level takes: NAME";
        // The name runs to the end of the line, so it may contain blanks.
        c.Text = Rest(line, w, first + 1);
        return {};
    }
    if (what == "gameover") {
        c.What = K::GameOver;
        if (n != 2 || (w[first + 1] != "yes" && w[first + 1] != "no")) return "gameover takes: yes|no";
        c.Flag = w[first + 1] == "yes";
        return {};
    }
    if (what == "dimmed") {
        c.What = K::Dimmed;
        if (n != 3 || (w[first + 2] != "yes" && w[first + 2] != "no")) return "dimmed takes: PATH yes|no";
        c.Path = std::string(w[first + 1]);
        c.Flag = w[first + 2] == "yes";
        return {};
    }
    if (what == "setting") {
        c.What = K::Setting;
        if (n < 3) return "setting takes: KEY VALUE";
        c.Name = std::string(w[first + 1]);
        c.Text = Rest(line, w, first + 2);
        return {};
    }
    return "unknown condition '" + std::string(what) + "'; " + Usage;
}

bool ToPoint(std::string_view x, std::string_view y, engine::Vec2& out) { return ToFloat(x, out.x) && ToFloat(y, out.y); }

// The action's arguments w[1...] after its verb w[0]; the empty string when they parsed.
std::string ParseAction(std::string_view line, const std::vector<std::string_view>& w, HeadlessScript::Action& a)
{
    using V = HeadlessScript::Verb;
    const std::string_view verb = w[0];
    const std::size_t n = w.size() - 1; // arguments
    // A missing word counts as success and leaves out untouched, so the default set beforehand
    // stands. A word that is present must be above 0, as a gesture needs some duration.
    auto seconds = [&](std::size_t index, double& out) { return index >= w.size() || (ToTime(w[index], out) && out > 0.0); };
    if (verb == "build") {
        a.Kind = V::Build;
        if (n < 3 || n > 4) return "build takes: ID X Y [DIRECTION]";
        if (!ToInt(w[1], a.BuildingId) || !ToInt(w[2], a.X) || !ToInt(w[3], a.Y)) return "build: ID, X and Y must be integers";
        if (n == 4 && !ToDirection(w[4], a.Facing)) return "build: unknown direction '" + std::string(w[4]) + "'";
        return {};
    }
    if (verb == "demolish") {
        a.Kind = V::Demolish;
        if (n != 2 || !ToInt(w[1], a.X) || !ToInt(w[2], a.Y)) return "demolish takes: X Y (integers)";
        return {};
    }
    // Both verbs share one form, and the integer may be negative.
    if (verb == "mana" || verb == "hp") {
        a.Kind = verb == "mana" ? V::Mana : V::Hp;
        if (n != 1 || !ToInt(w[1], a.Amount)) return std::string(verb) + " takes: AMOUNT (an integer)";
        return {};
    }
    if (verb == "press") {
        a.Kind = V::Press;
        if (n != 1) return "press takes: PATH (FormName/child/... or a scene path)";
        a.Path = std::string(w[1]);
        return {};
    }
    if (verb == "tap") {
        // The argument count tells the two taps apart: "tap tile 3 4" has three arguments and
        // names a map tile, while "tap 3 4" has two and is a screen point.
        if (n == 3 && w[1] == "tile") {
            a.Kind = V::TapTile;
            if (!ToInt(w[2], a.X) || !ToInt(w[3], a.Y)) return "tap tile takes: X Y (integers)";
            return {};
        }
        a.Kind = V::Tap;
        if (n != 2 || !ToPoint(w[1], w[2], a.From)) return "tap takes: X Y (screen pixels) or: tile X Y";
        return {};
    }
    if (verb == "drag") {
        a.Kind = V::Drag;
        // The default must be assigned before the arguments are parsed, because an omitted
        // duration leaves the field as it is.
        a.Seconds = HeadlessScript::DefaultGestureSeconds;
        if (n < 4 || n > 5 || !ToPoint(w[1], w[2], a.From) || !ToPoint(w[3], w[4], a.To) || !seconds(5, a.Seconds))
            return "drag takes: X1 Y1 X2 Y2 [SECONDS] (screen pixels, seconds above 0)";
        return {};
    }
    if (verb == "pinch") {
        a.Kind = V::Pinch;
        a.Seconds = HeadlessScript::DefaultGestureSeconds;
        // The factor is tested after its conversion to float, so a tiny positive number that
        // rounds to 0 is refused as well.
        if (n < 3 || n > 4 || !ToPoint(w[1], w[2], a.From) || !ToFloat(w[3], a.Value) || !(a.Value > 0.0f) ||
            !seconds(4, a.Seconds))
            return "pinch takes: X Y FACTOR [SECONDS] (factor above 0: above 1 spreads the fingers, seconds above 0)";
        return {};
    }
    if (verb == "slide") {
        a.Kind = V::Slide;
        if (n != 2 || !ToFloat(w[2], a.Value) || a.Value < 0.0f || a.Value > 1.0f) return "slide takes: PATH VALUE (0 to 1)";
        a.Path = std::string(w[1]);
        return {};
    }
    if (verb == "wait") {
        a.Kind = V::Wait;
        // Unlike a gesture's duration, a wait of 0 is accepted.
        if (n != 1 || !ToTime(w[1], a.Seconds)) return "wait takes: SECONDS (0 or more)";
        return {};
    }
    if (verb == "waitfor") {
        a.Kind = V::WaitFor;
        if (n < 2 || !ToTime(w[1], a.Seconds)) return "waitfor takes: SECONDS CONDITION";
        // The condition starts at word 2, after the verb and the time limit; for expect it starts
        // at word 1.
        return ParseCondition(line, w, 2, a.Cond);
    }
    if (verb == "expect") {
        a.Kind = V::Expect;
        return ParseCondition(line, w, 1, a.Cond);
    }
    if (verb == "screenshot") {
        a.Kind = V::Screenshot;
        if (n < 1) return "screenshot takes: FILE";
        a.Text = Rest(line, w, 1);
        return {};
    }
    return "unknown action '" + std::string(verb) +
        "' (build, demolish, mana, hp, press, tap, drag, pinch, slide, wait, waitfor, expect, screenshot)";
}

} // namespace

// The prefix has the same "source:line: " shape as the parse errors, so problems met while playing
// read like those met while loading.
std::string HeadlessScript::Where(const ParseResult& script, const Action& action)
{
    return script.Source + ":" + std::to_string(action.Line) + ": ";
}

// An unreadable file becomes a result with one error and no actions, so callers handle it just
// like a script that does not parse.
HeadlessScript::ParseResult HeadlessScript::Load(const std::string& path, std::string_view sourceName)
{
    const engine::Files::ReadResult read = engine::Files::ReadFile(path, engine::Files::MaxScriptBytes);
    if (read.Ok()) return Parse(read.Bytes, sourceName);
    ParseResult unread;
    unread.Source = std::string(sourceName);
    unread.Errors.push_back(read.Error);
    return unread;
}

HeadlessScript::ParseResult HeadlessScript::Parse(std::string_view text, std::string_view sourceName)
{
    ParseResult result;
    result.Source = std::string(sourceName);
    std::size_t lineNumber = 0;
    std::size_t dropped = 0;
    std::size_t pos = 0;
    // Using <= lets a last line without a newline through and still ends: for "a\nb" pos goes 0,
    // 2, 4 and stops past the size of 3. A trailing newline only adds an empty line, which is
    // skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Problems past the limit are counted instead of stored, and the total is added as one
        // closing message.
        auto fail = [&](const std::string& what) {
            if (result.Errors.size() < MaxErrors)
                result.Errors.push_back(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what);
            else
                ++dropped;
        };
        // The check comes before the comment is cut off, so bad bytes inside a comment refuse the
        // line too.
        if (!engine::Utf8::IsValid(line)) {
            fail("the line is not valid UTF-8");
            continue;
        }
        // The first # ends the line wherever it stands, even within a word, so expected texts and
        // file names cannot contain one.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        Action action;
        // Blank and comment lines were counted as well, so this number matches what an editor
        // shows.
        action.Line = lineNumber;
        if (LooksLikeNumber(w[0])) {
            if (!ToTime(w[0], action.Time)) {
                fail("time '" + std::string(w[0]) + "' is not a number of seconds (0 or more)");
                continue;
            }
            action.Timed = true;
            // Dropping the time puts the verb at w[0], where ParseAction expects it. The other
            // views still point into the line, so Rest keeps working.
            w.erase(w.begin());
            if (w.empty()) {
                fail("missing action after the time");
                continue;
            }
        }
        if (std::string problem = ParseAction(line, w, action); !problem.empty()) {
            fail(problem);
            continue;
        }
        result.Actions.push_back(std::move(action));
    }
    if (dropped > 0)
        result.Errors.push_back(std::string(sourceName) + ": " + std::to_string(dropped) + " more problems not shown");
    // One bad line empties the whole list, so half a script can never be played by mistake.
    if (!result.Ok()) {
        result.Actions.clear();
        return result;
    }
    // Each run of timed lines is a timetable.
    auto& actions = result.Actions;
    // Untimed lines are barriers that sorting does not cross. Times 5, 2, then an untimed wait,
    // then 1 become 2, 5, wait, 1. The stable sort keeps lines with equal times in file order.
    for (auto first = actions.begin(); first != actions.end();) {
        if (!first->Timed) {
            ++first;
            continue;
        }
        auto last = std::find_if(first, actions.end(), [](const Action& a) { return !a.Timed; });
        std::stable_sort(first, last, [](const Action& a, const Action& b) { return a.Time < b.Time; });
        first = last;
    }
    return result;
}
