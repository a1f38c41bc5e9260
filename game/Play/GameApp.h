// The game in a window, or offscreen for a screenshot: `refract` and
// `refract --screenshot FILE.png --frames N`.
//
// The window session reads SDL events (fullscreen keys, quit, pointer and touch for the UI and the
// gesture library; window points scaled to drawable pixels on high-DPI screens), then advances
// the game by the measured real time (at most 0.1 s, so a stall does not become a jump) in whole
// fixed steps (RunClock), and presents; the platform calls it once per frame (a loop on the
// desktop, the browser's frames in a page). The run's journal is written to the data folder
// after every action, when the application goes to the background and when it closes. The offscreen mode runs fixed frames of 1/60 s into a software target
// and saves the last one, so it needs no display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

class GameApp {
public:
    struct Options {
        int Width = 1280;
        int Height = 720;
        // Offscreen: render this many frames, save the last to Screenshot and exit.
        std::string Screenshot;
        int Frames = 60;
        // Window: stop after this many frames (0 runs until the player quits).
        int MaxFrames = 0;
        std::string LevelPath;
        std::string ScriptPath;
        // A scripted window run ends as a headless one does: once the script is done and
        // either this much game time has passed or the game is paused.
        double Seconds = 0.0;
        float Speed = 1.0f;
        std::uint64_t Seed = 0;
        bool SeedGiven = false;
        // Screen edges the UI keeps clear, as a phone's notch would ask (the browser's own
        // safe area, when it reports one, wins).
        std::optional<engine::ScreenInsets> SafeArea;
        // Also write the run's journal here (the window always keeps one in the data folder).
        std::string JournalPath;
        // Play this journal from its start instead of the main menu; building is disabled.
        std::string ReplayPath;
    };

    static constexpr float MaxFrameSeconds = 0.1f;
    // The windows' icon in the resource store; also installed as the desktop icon.
    static constexpr const char* IconPath = "Sprite/Misc/icon";

    // Returns the process exit code; problems are logged.
    static int Run(const Options& options);
};
