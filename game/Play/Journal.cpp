/*
 * Writes a run's journal as text lines and reads such text back. Writing and reading share one
 * layout: the magic line, five header lines in fixed order, then hash lines and player actions by
 * rising step, an 'end' line and perhaps 'left'. Parse walks the text once, its flags marking
 * which part it is in, and the first bad line ends it with no journal and one message. Load puts
 * file reading in front of Parse, and Save puts an atomic write behind ToText. A change to a
 * line's layout has to be made in both ToText and Parse.
 */
#include "Play/Journal.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/Files.h"

namespace {

using Kind = Core::PlayerActionKind;

struct Verb {
    const char* Name;
    Kind What;
    int Numbers; // after the step
};
// Numbers decides how many words a line must have: 'build' takes 4, so its line is 6 words with
// the verb and the step. Parse reads them into an array of four, so a verb with more numbers needs
// that array enlarged.
constexpr Verb Verbs[] = {
    {"build", Kind::Build, 4},
    {"demolish", Kind::Demolish, 2},
    {"mana", Kind::Mana, 1},
    {"hp", Kind::Hp, 1},
    {"speed", Kind::Speed, 1},
};
constexpr const char* Magic = "refract-journal";

std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into the caller's text and hold only as long as it does. Only spaces
    // separate words; a run of them counts as one, and a tab stays inside its word.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool Number(std::string_view word, T& out, int base = 10)
{
    // The whole word has to be the number: "12x" fails because from_chars stops before the end,
    // and a value too large for T fails through ec. A leading '+' is refused too, as is '-' for an
    // unsigned T. After a false return out may already have been changed, so callers must not use
    // it.
    if (word.empty() || word.size() > 24) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return ec == std::errc() && end == word.data() + word.size();
}

// Demands exactly the width that Hex writes, so a shortened hash is refused instead of being read
// as a smaller number. Upper-case digits are accepted, a "0x" prefix is not.
bool HexWord(std::string_view word, std::uint64_t& out) { return word.size() == 16 && Number(word, out, 16); }

std::string HashText(const Journal::Checkpoint& c)
{
    // Writes the stored Total and does not work it out again from the parts, so a checkpoint that
    // was read with a differing total is written back unchanged.
    std::string text = std::to_string(c.Step) + " " + Journal::Hex(c.Total);
    for (const std::uint64_t part : c.Hash.Parts) text += " " + Journal::Hex(part);
    return text;
}

// "STEP TOTAL PART..." into a checkpoint.
const char* ReadCheckpoint(const std::vector<std::string_view>& w, Journal::Checkpoint& out)
{
    // The 3 stands for the line's own word, the step and the total, so the parts start at w[3].
    if (w.size() != 3 + StateHash::PartCount) return "a hash line holds a step, the total and six parts";
    if (!Number(w[1], out.Step)) return "the step is not a number";
    if (!HexWord(w[2], out.Total)) return "a hash is not 16 hex digits";
    for (std::size_t i = 0; i < out.Hash.Parts.size(); ++i)
        if (!HexWord(w[3 + i], out.Hash.Parts[i])) return "a hash is not 16 hex digits";
    return nullptr;
}

} // namespace

std::string Journal::Hex(std::uint64_t value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    // Filled from the right, four bits at a time, over a string of zeros: 0x1f puts 'f' at index
    // 15 and '1' at index 14, and the leading zeros keep the width at 16.
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = Digits[value & 15u];
    return text;
}

std::string Journal::ToText() const
{
    std::string text;
    // These six lines must stay in the order Parse expects, which is the magic line and then its
    // Header array.
    text += std::string(Magic) + " " + std::to_string(FormatVersion) + "\n";
    text += "game " + GameVersion + "\n";
    text += "level " + Level + "\n";
    text += "level-hash " + Hex(LevelHash) + "\n";
    text += "catalogue-hash " + Hex(CatalogueHash) + "\n";
    text += "seed " + std::to_string(Seed) + "\n";
    // Actions and hashes in step order; at one step the hash comes first, as it is taken
    // before that step's actions apply.
    std::size_t a = 0;
    std::size_t c = 0;
    while (a < Actions.size() || c < Checkpoints.size()) {
        // A merge of two lists that must each be sorted by step already. The <= puts the hash
        // first on a tie: with a hash and an action both at step 100, the hash line is written
        // before the action.
        if (c < Checkpoints.size() && (a >= Actions.size() || Checkpoints[c].Step <= Actions[a].Step)) {
            text += "hash " + HashText(Checkpoints[c]) + "\n";
            ++c;
            continue;
        }
        const Action& action = Actions[a++];
        const Core::PlayerAction& w = action.What;
        const std::string step = std::to_string(action.Step);
        switch (w.Kind) {
        case Kind::Build:
            text += "build " + step + " " + std::to_string(w.X) + " " + std::to_string(w.Y) + " " + std::to_string(w.BuildingId) +
                " " + std::to_string(static_cast<std::int32_t>(w.Facing)) + "\n";
            break;
        case Kind::Demolish: text += "demolish " + step + " " + std::to_string(w.X) + " " + std::to_string(w.Y) + "\n"; break;
        case Kind::Mana: text += "mana " + step + " " + std::to_string(w.Amount) + "\n"; break;
        case Kind::Hp: text += "hp " + step + " " + std::to_string(w.Amount) + "\n"; break;
        case Kind::Speed: text += "speed " + step + " " + std::to_string(w.Amount) + "\n"; break;
        }
    }
    // Parse insists on an 'end' line, so text written while End is empty cannot be read back.
    if (End) text += "end " + HashText(*End) + "\n";
    if (Left) text += "left\n";
    return text;
}

Journal::ParseResult Journal::Parse(std::string_view text, const std::string& name)
{
    ParseResult result;
    int lineNo = 0;
    // Every refusal goes through here, which clears Value so that a failed result never carries a
    // journal. The line number is the last line begun: 0 for the size check, and the text's last
    // line for the checks after the loop.
    auto fail = [&](const std::string& why) {
        result.Value.reset();
        result.Error = name + ":" + std::to_string(lineNo) + ": " + why;
        return result;
    };
    if (text.size() > MaxBytes) return fail("the journal is larger than " + std::to_string(MaxBytes >> 20) + " MiB");

    Journal j;
    // The header's lines, in this order, come first.
    static constexpr const char* Header[] = {"game", "level", "level-hash", "catalogue-hash", "seed"};
    std::size_t headerSeen = 0;
    bool magicSeen = false;
    bool ended = false;
    std::int64_t lastStep = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // A last line without a newline still counts; pos then lands past the end and the loop
        // stops.
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // Drops the carriage return of CRLF line ends before the control character check, which
        // would refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return fail("the line holds a control character");
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        if (!magicSeen) {
            int version = 0;
            if (w.size() != 2 || w[0] != Magic || !Number(w[1], version)) return fail("this is not a journal");
            if (version != FormatVersion)
                return fail("journal format " + std::string(w[1]) + " is not the format " + std::to_string(FormatVersion) +
                    " this game reads");
            magicSeen = true;
            continue;
        }
        if (headerSeen < std::size(Header)) {
            if (w[0] != Header[headerSeen]) return fail(std::string("expected the line '") + Header[headerSeen] + "'");
            // Takes the rest of the line and not w[1], because a version or level name may hold
            // spaces: "level My Map" gives "My Map". With nothing after the keyword the value is
            // empty, which is allowed for the game version but not for the level.
            std::string_view value = line.substr(std::min(line.size(), line.find(w[0]) + w[0].size()));
            value.remove_prefix(std::min(value.size(), value.find_first_not_of(' ')));
            switch (headerSeen) {
            case 0: j.GameVersion = std::string(value); break;
            case 1:
                if (value.empty()) return fail("the level is missing");
                j.Level = std::string(value);
                break;
            case 2:
                if (w.size() != 2 || !HexWord(w[1], j.LevelHash)) return fail("the level hash is not 16 hex digits");
                break;
            case 3:
                if (w.size() != 2 || !HexWord(w[1], j.CatalogueHash)) return fail("the catalogue hash is not 16 hex digits");
                break;
            case 4:
                if (w.size() != 2 || !Number(w[1], j.Seed)) return fail("the seed is not a number");
                break;
            default: break;
            }
            ++headerSeen;
            continue;
        }
        // Together with the checks below this leaves one valid ending, 'end' and then perhaps
        // 'left'. A 'left' placed before 'end' fails as well, since 'end' would then either follow
        // it or be missing.
        if (j.Left) return fail("nothing may follow 'left'");
        if (w[0] == "left") {
            if (w.size() != 1) return fail("'left' takes nothing");
            j.Left = true;
            continue;
        }
        if (ended) return fail("only 'left' may follow 'end'");

        std::int64_t step = 0;
        if (w[0] == "hash" || w[0] == "end") {
            Checkpoint checkpoint;
            if (const char* why = ReadCheckpoint(w, checkpoint)) return fail(why);
            step = checkpoint.Step;
            // Equal steps are allowed, since a hash and several actions can share one. lastStep
            // starts at 0, so a negative step is refused here too.
            if (step < lastStep || step > MaxStep) return fail("the step is out of order");
            if (w[0] == "end") {
                j.End = checkpoint;
                ended = true;
            } else {
                if (j.Checkpoints.size() >= MaxCheckpoints) return fail("too many hashes");
                j.Checkpoints.push_back(checkpoint);
            }
            lastStep = step;
            continue;
        }

        const Verb* verb = nullptr;
        for (const Verb& v : Verbs)
            if (w[0] == v.Name) verb = &v;
        if (verb == nullptr) return fail("unknown line '" + std::string(w[0]) + "'");
        if (static_cast<int>(w.size()) != 2 + verb->Numbers)
            return fail(std::string("'") + verb->Name + "' takes a step and " + std::to_string(verb->Numbers) + " numbers");
        if (!Number(w[1], step)) return fail("the step is not a number");
        if (step < lastStep || step > MaxStep) return fail("the step is out of order");
        // Filled in the order ToText writes: "build 120 4 5 3 2" is step 120, tile (4, 5),
        // building id 3 and facing 2.
        std::int32_t n[4] = {0, 0, 0, 0};
        for (int i = 0; i < verb->Numbers; ++i)
            if (!Number(w[2 + static_cast<std::size_t>(i)], n[i]))
                return fail("'" + std::string(w[2 + static_cast<std::size_t>(i)]) + "' is not a whole number");
        if (j.Actions.size() >= MaxActions) return fail("too many actions");
        Action action;
        action.Step = step;
        action.What.Kind = verb->What;
        switch (verb->What) {
        case Kind::Build:
            // Checked before the cast below, so only 0 to 8 is turned into a Direction.
            if (n[3] < 0 || n[3] > 8) return fail("the facing is not 0 to 8");
            action.What.X = n[0];
            action.What.Y = n[1];
            action.What.BuildingId = n[2];
            action.What.Facing = static_cast<Core::Direction>(n[3]);
            break;
        case Kind::Demolish:
            action.What.X = n[0];
            action.What.Y = n[1];
            break;
        case Kind::Speed:
            if (n[0] < 0 || n[0] > 3) return fail("the speed is not 0 to 3");
            action.What.Amount = n[0];
            break;
        case Kind::Mana:
        case Kind::Hp: action.What.Amount = n[0]; break;
        }
        j.Actions.push_back(action);
        lastStep = step;
    }
    // Text that ends early passes every check inside the loop, so the missing pieces are caught
    // here. An empty text gets the first message.
    if (!magicSeen) return fail("this is not a journal");
    if (headerSeen < std::size(Header)) return fail(std::string("the line '") + Header[headerSeen] + "' is missing");
    if (!j.End) return fail("the 'end' line is missing");
    result.Value = std::move(j);
    return result;
}

Journal::ParseResult Journal::Load(const std::filesystem::path& path)
{
    std::error_code ec;
    // With ec the call does not throw; a path that cannot be examined is reported as missing.
    if (!std::filesystem::exists(path, ec)) return {std::nullopt, path.string() + ": no such journal file"};
    engine::Files::ReadResult read = engine::Files::ReadFile(path, MaxBytes);
    if (!read.Ok()) return {std::nullopt, read.Error};
    return Parse(read.Bytes, path.filename().string());
}

std::optional<std::string> Journal::Save(const std::filesystem::path& path) const
{
    return engine::Files::WriteAtomic(path, ToText());
}
