// The game's executable. `--headless` runs the game without window or audio and prints a
// report; the window mode joins here later.
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "HeadlessRunner.h"
#include "engine/core/Files.h"

int main(int argc, char** argv)
{
    CLI::App app{"Refract, a tower-defence game"};
    app.set_version_flag("--version", std::string("refract ") + REFRACT_VERSION);

    bool headless = false;
    HeadlessRunner::Options options;
    std::string report = "json";
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without window or audio and print a report");
    app.add_option("--level", options.LevelPath, "Level file to run (default: the demo level)");
    app.add_option("--seconds", options.Seconds, "Seconds of game time to run")->check(CLI::NonNegativeNumber);
    app.add_option("--speed", options.Speed, "Time scale (1, 2 or 3)")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.Seed, "Seed of the random source");
    app.add_option("--report", report, "Report format")->check(CLI::IsMember({"json"}));
    app.add_option("--script", options.ScriptPath, "File of timed actions (see README)");
    app.add_option("--data-dir", dataDir, "Folder for the settings file");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) engine::Files::SetPersistentDataPath(dataDir);
    if (!headless) {
        std::cerr << "Only --headless is available in this build; see --help.\n";
        return 2;
    }
    HeadlessRunner::Result result = HeadlessRunner::Run(options);
    for (const std::string& error : result.Errors) std::cerr << error << '\n';
    if (!result.Run) return 1;
    std::cout << result.Run->ToJson() << std::endl;
    return 0;
}
