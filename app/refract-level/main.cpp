// refract-level: checks level files and rewrites them in the level writer's layout.
#include <CLI/CLI.hpp>

#include "app/CommandLine.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Constant/Game.h"
#include "Core/Building/BuildingDataReader.h"
#include "Core/LevelTool.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

// A catalogue that cannot be read or loaded ends the program with 1 before any level file is
// looked at; after that the chosen LevelTool call decides the exit status.
int main(int argc, char** argv)
{
    CLI::App app{"Checks Refract level files and rewrites them in the level writer's layout."};
    app.set_version_flag("--version", std::string("refract-level ") + REFRACT_VERSION);
    // Exactly one of check and fmt must be given, which the choice at the end of main relies on.
    app.require_subcommand(1);

    std::string catalogue;
    app.add_option("--catalogue", catalogue,
        "building catalogue to check building ids against "
        "(default: Resources/Config/BuildingData.json of the application data folder)");

    std::vector<std::string> checkFiles;
    CLI::App* check = app.add_subcommand("check", "report every problem of the level files; exit 1 if any has an error");
    check->add_option("FILE", checkFiles, "level files")->required();

    std::vector<std::string> fmtFiles;
    CLI::App* fmt = app.add_subcommand("fmt", "rewrite loadable level files in the writer's layout");
    fmt->add_option("FILE", fmtFiles, "level files")->required();

    if (auto status = CommandLine::Parse(app, argc, argv)) return *status;

    engine::Log::SetEcho(false);
    Constant::Game::LoadResult loaded;
    if (catalogue.empty()) {
        loaded = Constant::Game::LoadBuildingData();
    } else {
        // Read here rather than by the loader, so that a file that cannot be read is reported with
        // its own error. The path goes along with the bytes to the loader.
        engine::Files::ReadResult read = engine::Files::ReadFile(catalogue, engine::Files::MaxCatalogueBytes);
        if (!read.Ok()) {
            std::cerr << "error: " << read.Error << '\n';
            return 1;
        }
        loaded = Constant::Game::LoadBuildingData(read.Bytes, catalogue);
    }
    // Without the catalogue no building id can be judged; say so rather than call every
    // level broken for it.
    for (const std::string& error : loaded.Errors) std::cerr << "error: " << error << '\n';
    // Errors are printed whatever the result, but only Ok decides whether to go on.
    if (!loaded.Ok()) return 1;

    // Looks ids up in the shared dictionary, so it must not be used before the load above has
    // filled it.
    auto hasBuilding = [](std::int32_t id) { return Constant::Game::BuildingDataDic.Contains(id); };
    // A subcommand converts to true when it was given on the command line; if it was not check, it
    // must be fmt.
    if (*check) return Core::LevelTool::Check(checkFiles, hasBuilding, std::cout);
    return Core::LevelTool::Format(fmtFiles, hasBuilding, std::cout);
}
