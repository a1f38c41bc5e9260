#include "Core/LevelTool.h"

#include "engine/core/Files.h"

namespace Core {

namespace {
void Print(const LevelParseResult& result, std::ostream& out)
{
    for (const LevelProblem& problem : result.Problems)
        out << (problem.Severity == LevelProblemSeverity::Error ? "error: " : "warning: ") << problem.Message << '\n';
}
} // namespace

int LevelTool::Check(const std::vector<std::string>& files, const LevelFile::BuildingCheck& hasBuilding, std::ostream& out)
{
    int code = 0;
    for (const std::string& file : files) {
        engine::Files::ReadResult read = engine::Files::ReadFile(file, engine::Files::MaxLevelBytes);
        if (!read.Ok()) {
            out << "error: " << read.Error << '\n';
            code = 1;
            continue;
        }
        const std::string& text = read.Bytes;
        LevelParseResult result = LevelFile::Parse(text, file, hasBuilding);
        Print(result, out);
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
        engine::Files::ReadResult read = engine::Files::ReadFile(file, engine::Files::MaxLevelBytes);
        if (!read.Ok()) {
            out << "error: " << read.Error << '\n';
            code = 1;
            continue;
        }
        const std::string& text = read.Bytes;
        LevelParseResult result = LevelFile::Parse(text, file, hasBuilding);
        if (!result.IsLoadable()) {
            Print(result, out);
            out << file << ": not rewritten\n";
            code = 1;
            continue;
        }
        std::string formatted = LevelFile::Write(result.Map);
        if (formatted == text) continue;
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
