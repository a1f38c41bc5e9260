/*
 * Runs the check and format commands over a list of level files. Each file goes through
 * ReadAndParse, which leaves the raw bytes with the caller and returns the parse result. Check
 * reports on that result, while Format turns its map back into text and replaces the file if the
 * text differs. A failure sets the exit code to 1 and the loop moves on, so one bad file does not
 * stop the rest.
 */
#include "Core/LevelTool.h"

#include "engine/core/Files.h"

#include <optional>
#include <utility>

namespace Core {

namespace {
void Print(const LevelParseResult& result, std::ostream& out)
{
    for (const LevelProblem& problem : result.Problems)
        out << (problem.Severity == LevelProblemSeverity::Error ? "error: " : "warning: ") << problem.Message << '\n';
}

// The file's parse, with its bytes left in `text`; none, with the reason printed, when it
// cannot be read.
std::optional<LevelParseResult> ReadAndParse(
    const std::string& file, const LevelFile::BuildingCheck& hasBuilding, std::ostream& out, std::string& text)
{
    engine::Files::ReadResult read = engine::Files::ReadFile(file, engine::Files::MaxLevelBytes);
    if (!read.Ok()) {
        out << "error: " << read.Error << '\n';
        return std::nullopt;
    }
    // Handed to the caller before parsing, because Format later compares these exact bytes with
    // the writer's output.
    text = std::move(read.Bytes);
    return LevelFile::Parse(text, file, hasBuilding);
}
} // namespace

int LevelTool::Check(const std::vector<std::string>& files, const LevelFile::BuildingCheck& hasBuilding, std::ostream& out)
{
    int code = 0;
    for (const std::string& file : files) {
        std::string text;
        std::optional<LevelParseResult> parsed = ReadAndParse(file, hasBuilding, out, text);
        if (!parsed) {
            code = 1;
            continue;
        }
        const LevelParseResult& result = *parsed;
        Print(result, out);
        // A file with only warnings falls between the branches: its warnings are printed, but it
        // gets no "ok" line and leaves the code unchanged.
        if (!result.IsLoadable())
            code = 1;
        else if (result.Problems.empty())
            out << file << ": ok\n";
    }
    return code;
}

int LevelTool::Format(const std::vector<std::string>& files, const LevelFile::BuildingCheck& hasBuilding, std::ostream& out)
{
    int code = 0;
    for (const std::string& file : files) {
        std::string text;
        std::optional<LevelParseResult> parsed = ReadAndParse(file, hasBuilding, out, text);
        if (!parsed) {
            code = 1;
            continue;
        }
        const LevelParseResult& result = *parsed;
        if (!result.IsLoadable()) {
            Print(result, out);
            out << file << ": not rewritten\n";
            code = 1;
            continue;
        }
        std::string formatted = LevelFile::Write(result.Map);
        // Byte comparison, so a difference in whitespace alone is enough to cause a rewrite.
        if (formatted == text) continue;
        // A returned value is the error text; an empty optional means the write succeeded.
        if (std::optional<std::string> error = engine::Files::WriteAtomic(file, formatted)) {
            out << "error: " << file << ": cannot write the file: " << *error << '\n';
            code = 1;
            continue;
        }
        out << file << ": rewritten\n";
    }
    return code;
}

} // namespace Core
