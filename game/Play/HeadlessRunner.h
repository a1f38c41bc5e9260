// The game without window or audio: `refract --headless`. It builds the game's scene, lets the
// entry start up (settings, catalogue, the main menu over the demo level), switches to the
// chosen level if one is given, then runs frames of 1/60 s real time at the chosen time scale,
// playing the script (ScriptPlayer) on the way, and reports the run.
//
// The run ends once the script is done and either the asked seconds of game time have passed
// or the game is paused (its clock would never get there), and in any case at the real-time
// budget (frame time, not wall-clock time).
//
// The same seed, level and script give the same report: the game rolls only from the shared
// random source, which the run seeds, and the frame lengths are fixed. The game advances in
// whole fixed steps (RunClock), so a run's state after N steps does not depend on the speed or
// the frame rate, only the moments at which a script's real-time lines land do.
//
// A run of a level is recorded (RunJournal) and written to JournalPath when one is given. With
// ReplayPath the run replays that journal instead, to its end: the journal's level (or
// LevelPath, when given) must be the one it was made on. With Verify every recorded state hash
// is compared and the first difference is reported as an error.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Time;
} // namespace engine

class HeadlessRunner {
public:
    struct Options {
        // A level file; empty runs the demo level. A path that is no file is tried as a
        // resource path ("Config/Map/Map_1").
        std::string LevelPath;
        double Seconds = 60.0;
        float Speed = 1.0f;
        std::uint64_t Seed = 1;
        // A script file (HeadlessScript.h); empty for none.
        std::string ScriptPath;
        // Real seconds of frames the run may take at most; 0 for the seconds of game time at
        // the slower of the chosen speed and 1, plus AutoBudgetSlack.
        double RealSeconds = 0.0;
        // Frames per real second.
        int FrameRate = 60;
        // Where the run's journal is written; empty for nowhere.
        std::string JournalPath;
        // A journal to replay instead of a script; Seconds and Seed are then the journal's.
        std::string ReplayPath;
        bool Verify = false;
        // Called before every frame of the level, after the script's actions of that frame: a
        // player of the caller's own (the balance tool's strategies) builds here.
        std::function<void(engine::Scene&)> BeforeFrame;
        // Ends the run at the frame the heart falls, so the report holds the wave it fell in.
        bool StopAtGameOver = false;
    };

    struct Report {
        std::string Level;
        std::int32_t Waves = 0;
        std::int32_t EnemiesKilled = 0;
        std::int32_t Hp = 0;
        std::int32_t Mana = 0;
        bool GameOver = false;
        float UsedTime = 0.0f;
        std::int64_t BulletsFired = 0;
        std::int32_t PeakBullets = 0;
        std::int32_t PeakEnemies = 0;
        std::int32_t ActionsApplied = 0;
        std::int32_t ActionsRefused = 0;
        // Script expectations that did not hold (each also in the result's errors); a script
        // left unfinished at the budget counts as one.
        std::int32_t ExpectFailures = 0;
        // The state hash where the run ended, and the fixed steps it ran.
        std::uint64_t StateHash = 0;
        std::int64_t Steps = 0;

        // One JSON object on one line.
        std::string ToJson() const;
        bool operator==(const Report&) const = default;
    };

    struct Result {
        std::optional<Report> Run; // none when the run could not start
        // Why it could not start, or the failed expectations of a run that did.
        std::vector<std::string> Errors;
        // A verified replay that parted from its journal (the reason is in Errors).
        bool VerifyFailed = false;
        // Recorded hashes a verified replay compared.
        int HashesChecked = 0;
    };

    static constexpr float FrameSeconds = 1.0f / 60.0f; // of the default frame rate
    static constexpr int MinFrameRate = 10;
    static constexpr int MaxFrameRate = 1000;
    static constexpr double AutoBudgetSlack = 600.0;

    static Result Run(const Options& options);
    // With its script done, a run is over once `seconds` of game time have passed since it
    // started, or at once while the game is paused (its clock would never get there).
    static bool RunIsOver(const engine::Time& time, double gameSecondsRun, double seconds);

    struct LevelText {
        std::string Name;
        std::string Text;
        // As given: a file path or a resource path.
        std::string Source;
    };
    // A level file, or failing that a resource path ("Config/Map/Map_1"); none (with the
    // reason in errors) when neither exists.
    static std::optional<LevelText> ReadLevel(const std::string& path, std::vector<std::string>& errors);
    // The speed a run starts at: through the in-game form's speed toggle when it has one for
    // it (the form starts every level at speed 1), so the HUD and the pause menu agree with the
    // clock.
    static void StartSpeed(engine::Scene& scene, float speed);
    // Leaves the demo for the level, whose run's journal names its source; false (with the
    // reason in errors) when it does not load.
    static bool EnterLevel(engine::Scene& scene, const LevelText& level, std::vector<std::string>& errors);
};
