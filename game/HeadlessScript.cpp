/*
 * Turns script text into time-sorted actions, or into a list of error messages. Parse cuts the
 * text into lines and Words cuts each line into views, which the helpers convert to numbers and
 * directions, accepting a word only if the whole of it converts. A bad line adds one message and
 * the loop goes on, so one run reports every bad line. Nothing is kept between calls.
 */
#include "HeadlessScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The views point into the line's own text and hold only while it lives; Parse copies what it
// keeps.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// For "12x" from_chars writes 12 to out and the end check then returns false, so out means nothing
// after a failure.
bool ToInt(std::string_view word, std::int32_t& out)
{
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size();
}

bool ToTime(std::string_view word, double& out)
{
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars also reads "inf" and "nan", which the finite check turns away.
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out) && out >= 0.0;
}

bool ToDirection(std::string_view word, Core::Direction& out)
{
    // The order must follow the values of Core::Direction, since the index is cast to it: "Right"
    // is at index 3 and gives the same value as "3".
    static constexpr std::string_view Names[] = {"None", "Up", "UpRight", "Right", "DownRight", "Down", "DownLeft", "Left", "UpLeft"};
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

} // namespace

HeadlessScript::ParseResult HeadlessScript::Parse(std::string_view text, std::string_view sourceName)
{
    ParseResult result;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // Text ending in a newline gives one more, empty line, which is skipped below.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        auto fail = [&](const std::string& what) {
            result.Errors.push_back(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what);
        };
        Action action;
        action.Line = lineNumber;
        if (!ToTime(w[0], action.Time)) {
            fail("time '" + std::string(w[0]) + "' is not a number of seconds (0 or more)");
            continue;
        }
        if (w.size() < 2) {
            fail("missing action after the time");
            continue;
        }
        std::string_view verb = w[1];
        if (verb == "build") {
            action.Kind = Verb::Build;
            if (w.size() < 5 || w.size() > 6) {
                fail("build takes: ID X Y [DIRECTION]");
                continue;
            }
            if (!ToInt(w[2], action.BuildingId) || !ToInt(w[3], action.X) || !ToInt(w[4], action.Y)) {
                fail("build: ID, X and Y must be integers");
                continue;
            }
            if (w.size() == 6 && !ToDirection(w[5], action.Facing)) {
                fail("build: unknown direction '" + std::string(w[5]) + "'");
                continue;
            }
        } else if (verb == "demolish") {
            action.Kind = Verb::Demolish;
            // The size test comes first, so w[2] and w[3] are read only when they exist.
            if (w.size() != 4 || !ToInt(w[2], action.X) || !ToInt(w[3], action.Y)) {
                fail("demolish takes: X Y (integers)");
                continue;
            }
        } else if (verb == "mana") {
            action.Kind = Verb::Mana;
            if (w.size() != 3 || !ToInt(w[2], action.Amount)) {
                fail("mana takes: AMOUNT (an integer)");
                continue;
            }
        } else {
            fail("unknown action '" + std::string(verb) + "' (build, demolish or mana)");
            continue;
        }
        result.Actions.push_back(action);
    }
    std::stable_sort(result.Actions.begin(), result.Actions.end(), [](const Action& a, const Action& b) { return a.Time < b.Time; });
    // Good lines were collected alongside the errors; dropping them keeps a caller from running
    // half a script.
    if (!result.Ok()) result.Actions.clear();
    return result;
}
