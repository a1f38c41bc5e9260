// The game's executable: a window by default, `--headless` for a run without window or audio
// that prints a report, `--screenshot FILE.png` for a frame rendered offscreen.
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "Manager/Localization/Localization.h"
#include "Play/GameApp.h"
#include "Play/HeadlessRunner.h"
#include "app/CommandLine.h"
#include "engine/core/Files.h"

namespace {
// Splits at the first x, so "1280x720" gives 1280 and 720. Both sides must lie between 64 and
// 8192, limits included. On false, width and height may already have been overwritten.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // stoi throws on a half without a number, as in "x720", and on one too large for an int; both
    // count as malformed text.
    try {
        width = std::stoi(text.substr(0, x));
        height = std::stoi(text.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

// "L,T,R,B": four whole numbers of pixels, none negative.
bool ParseInsets(const std::string& text, engine::ScreenInsets& insets)
{
    // In the order of the text, so that part i is stored through sides[i].
    int* sides[] = {&insets.Left, &insets.Top, &insets.Right, &insets.Bottom};
    std::size_t start = 0;
    // The first three parts end at a comma, the fourth at the end of the text. A fifth number
    // therefore ends up in the last part: "1,2,3,4,5" leaves "4,5", which the digit test refuses.
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(',', start) : text.size();
        if (end == std::string::npos) return false;
        const std::string part = text.substr(start, end - start);
        // Five digits at most, so the value is no more than 99999 and stoi cannot overflow; an
        // empty part would make it throw. Allowing digits only also keeps out signs and spaces.
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        *sides[i] = std::stoi(part);
        start = end + 1;
    }
    return true;
}

} // namespace

// Several options are written straight into the headless runner's Options. A headless run uses
// that object as it is, while the windowed and screenshot runs copy what they need from it into
// GameApp::Options.
int main(int argc, char** argv)
{
    CLI::App app{"Refract, a tower-defence game"};
    app.set_version_flag("--version", std::string("refract ") + REFRACT_VERSION);

    bool headless = false;
    HeadlessRunner::Options options;
    std::string report = "json";
    std::string dataDir;
    std::string screenshot;
    std::string size = "1280x720";
    int frames = 60;
    int maxFrames = 0;
    std::string safeArea;
    app.add_flag("--headless", headless, "Run without window or audio and print a report");
    app.add_option("--level", options.LevelPath, "Level file or resource path to play (default: the main menu)");
    // Malformed sizes and insets are usage errors, found while parsing like every other one.
    const CLI::Validator sizeShape =
        CommandLine::Shape("WxH", "must be WxH, from 64x64 to 8192x8192", [](const std::string& text) {
            // Thrown away, as the validator only judges the text; ParseSize runs again after
            // parsing to get the numbers.
            int width = 0;
            int height = 0;
            return ParseSize(text, width, height);
        });
    const CLI::Validator insetsShape =
        CommandLine::Shape("L,T,R,B", "must be L,T,R,B: four whole numbers of pixels", [](const std::string& text) {
            engine::ScreenInsets insets;
            return ParseInsets(text, insets);
        });
    // The pointer is kept, as are those of --speed and --seed, because the value alone cannot tell
    // a default from the same number typed by the user.
    auto* seconds =
        app.add_option("--seconds", options.Seconds, "Seconds of game time to run (headless: default 60; a scripted window: 0)")
            ->check(CLI::NonNegativeNumber);
    auto* speed = app.add_option("--speed", options.Speed,
                         "Time scale the run starts at: any positive number (the game's speed buttons give 1, 2 and 3)")
                      ->check(CommandLine::Positive());
    auto* seed = app.add_option("--seed", options.Seed, "Seed of the random source, a whole number from 0 up")
                     ->check(CommandLine::WholeNumber());
    app.add_option("--report", report, "Headless report format")->check(CLI::IsMember({"json"}));
    app.add_option("--script", options.ScriptPath, "File of player actions (see README)");
    app.add_option("--data-dir", dataDir, "Folder for the settings file");
    std::string language;
    app.add_option("--language", language, "Language of the game's texts for this run, over the stored setting")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_option("--screenshot", screenshot, "Render offscreen and save the last frame as PNG");
    app.add_option("--frames", frames, "Frames to render before the screenshot")->check(CLI::PositiveNumber);
    app.add_option("--size", size, "Window or screenshot size, WxH")->check(sizeShape);
    app.add_option("--max-frames", maxFrames, "Window: quit after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--safe-area", safeArea, "Window or screenshot: screen edges the UI keeps clear, L,T,R,B pixels")
        ->check(insetsShape);
    app.add_option("--journal", options.JournalPath, "Also write the run's journal to FILE");
    auto* replay =
        app.add_option("--replay", options.ReplayPath, "Replay a journal (in the window, or headless with --headless)");
    // Without --replay this flag is a usage error.
    app.add_flag("--verify", options.Verify, "Headless replay: compare every recorded state hash, exit 1 at the first difference")
        ->needs(replay);
    app.add_option("--frame-rate", options.FrameRate, "Headless: frames per real second (default 60)")
        ->check(CLI::Range(HeadlessRunner::MinFrameRate, HeadlessRunner::MaxFrameRate));
    // get_option throws for a name that is not registered, so this has to stay below the line that
    // adds --script.
    replay->excludes(app.get_option("--script"));
    CommandLine::LogFlags logFlags;
    CommandLine::AddLogFlags(app, logFlags);
    if (auto status = CommandLine::Parse(app, argc, argv)) return *status;
    CommandLine::ApplyLogFlags(logFlags);

    if (!dataDir.empty()) engine::Files::SetPersistentDataPath(dataDir);
    // With no --language given, no override is set.
    if (!language.empty()) Localization::SetRunOverride(Localization::Parse(language));

    if (headless) {
        HeadlessRunner::Result result = HeadlessRunner::Run(options);
        for (const std::string& error : result.Errors) std::cerr << error << '\n';
        // No report exists in this case, and the reasons have just been printed.
        if (!result.Run) return 1;
        std::cout << result.Run->ToJson() << std::endl;
        // Goes to stderr so that it does not mix with the JSON report on stdout.
        if (options.Verify && !result.VerifyFailed)
            std::cerr << options.ReplayPath << ": verified, " << result.HashesChecked << " state hashes agree\n";
        // The conditional binds more loosely than the or, so either a failed expectation or a
        // failed verification gives 1.
        return result.Run->ExpectFailures > 0 || result.VerifyFailed ? 1 : 0;
    }

    GameApp::Options game;
    // The result needs no check: the text is either the default or has passed sizeShape.
    ParseSize(size, game.Width, game.Height);
    // Empty can only mean that the option was not given, since insetsShape refuses an empty text.
    // SafeArea is then left as GameApp::Options sets it.
    if (!safeArea.empty()) {
        engine::ScreenInsets insets;
        ParseInsets(safeArea, insets);
        game.SafeArea = insets;
    }
    game.Screenshot = screenshot;
    game.Frames = frames;
    game.MaxFrames = maxFrames;
    game.LevelPath = options.LevelPath;
    game.ScriptPath = options.ScriptPath;
    // An option converts to true when it was given. Otherwise the default of GameApp::Options
    // stays in place, so "--seconds 0" is passed on while a missing --seconds is not.
    if (*seconds) game.Seconds = options.Seconds;
    game.JournalPath = options.JournalPath;
    game.ReplayPath = options.ReplayPath;
    if (*speed) game.Speed = options.Speed;
    // Lets GameApp tell a seed that was asked for from the default value, which is copied in
    // either case.
    game.SeedGiven = static_cast<bool>(*seed);
    game.Seed = options.Seed;
    return GameApp::Run(game);
}
