// The shipped programs' command-line conventions, run as a user would: usage errors exit with 2
// and one line on stderr that names the problem and points at --help; help, version and good
// command lines exit with 0; a failure that is no usage error (a missing level) exits with 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDataDir.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* program;
    const char* args;
    int status;
    const char* stderrHas; // empty: stderr must be empty
};

constexpr const char* kUsageTail = ". Run with --help for usage.";

const Case kCases[] = {
    {"UnknownFlag", "refract", "--bogus", 2, "refract: unknown option or argument --bogus"},
    {"MissingValue", "refract", "--level", 2, "refract: --level needs a value"},
    {"SpeedNotANumber", "refract", "--speed fast", 2, "refract: --speed: must be a positive number, not 'fast'"},
    {"SpeedZero", "refract", "--speed 0", 2, "--speed: must be a positive number"},
    {"NegativeSeed", "refract", "--seed -5", 2, "refract: --seed: must be a whole number from 0 up, not '-5'"},
    {"BadSize", "refract", "--size 10x10", 2, "refract: --size: must be WxH"},
    {"BadSafeArea", "refract", "--safe-area 1,2", 2, "refract: --safe-area: must be L,T,R,B"},
    {"VerboseAndQuiet", "refract", "--verbose --quiet", 2, "--verbose excludes --quiet"},
    {"Help", "refract", "--help", 0, ""},
    {"Version", "refract", "--version", 0, ""},
    {"FractionalSpeedAndZeroSeed", "refract", "--headless --seconds 0 --speed 2.5 --seed 0", 0, ""},
    {"VerboseNamesTheDataFolder", "refract", "--headless --seconds 0 --verbose", 0, "[info] Application data folder"},
    {"MissingLevelIsNoUsageError", "refract", "--headless --seconds 0 --level no/such/level.json", 1, "no/such/level"},
    {"LevelToolWithoutSubcommand", "refract-level", "", 2, "refract-level: a subcommand is required"},
    {"LevelToolWithoutFiles", "refract-level", "check", 2, "refract-level: FILE is required"},
    {"LevelToolHelp", "refract-level", "--help", 0, ""},
    {"EditorUnknownFlag", "refract-editor", "--bogus", 2, "refract-editor: unknown option or argument --bogus"},
    {"EditorNegativeFrames", "refract-editor", "--frames -1", 2, "refract-editor: --frames"},
};

class ExitCode : public ::testing::TestWithParam<Case> {};

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    std::string command;
    int status = -1;
    std::string stderrText;
};

// Runs a program of the build with a settings folder of its own and the given audio driver
// (empty: whatever SDL finds on this machine).
Outcome RunProgram(const fs::path& dataDir, const char* program, const char* args, const char* audioDriver)
{
    const fs::path err = dataDir / "stderr.txt";
    std::ostringstream command;
    command << "env "
            << (*audioDriver == '\0' ? std::string("-u SDL_AUDIODRIVER") : std::string("SDL_AUDIODRIVER=") + audioDriver)
            << " REFRACT_DATA_DIR='" << dataDir.string() << "' SDL_VIDEODRIVER=dummy '"
            << (fs::path(REFRACT_BIN_DIR) / program).string() << "' " << args << " >/dev/null 2>'" << err.string() << "'";
    Outcome outcome;
    outcome.command = command.str();
    const int raw = std::system(outcome.command.c_str());
    if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
    outcome.stderrText = ReadFile(err);
    return outcome;
}

TEST_P(ExitCode, FollowsTheConvention)
{
    const Case& c = GetParam();
    ScratchDataDir data("refract_cli");
    const Outcome run = RunProgram(data.Path(), c.program, c.args, "dummy");
    const std::string& command = run.command;
    const std::string& text = run.stderrText;
    EXPECT_EQ(run.status, c.status) << command << "\n" << text;
    if (*c.stderrHas == '\0') {
        EXPECT_EQ(text, "") << command;
    } else {
        EXPECT_NE(text.find(c.stderrHas), std::string::npos) << command << "\n" << text;
    }
    if (c.status == 2) {
        const std::string line = text.substr(0, text.find('\n'));
        EXPECT_EQ(text, line + "\n") << "one line only";
        EXPECT_TRUE(line.ends_with(kUsageTail)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ExitCode, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Whatever audio this machine has, the terminal shows at most our own warnings: the audio and
// display libraries' complaints about missing devices stay out of it.
TEST(Terminal, AWindowWithoutDevicesShowsOnlyOurWarnings)
{
    ScratchDataDir data("refract_cli");
    const Outcome run = RunProgram(data.Path(), "refract", "--max-frames 2", "");
    EXPECT_EQ(run.status, 0) << run.command << "\n" << run.stderrText;
    std::istringstream lines(run.stderrText);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("[warning] ")) << line;
}

} // namespace
