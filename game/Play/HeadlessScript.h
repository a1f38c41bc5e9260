// The script of a played session (`refract --script FILE`, headless or in the window): what a
// player does, one line at a time. ScriptPlayer plays it; README.md ("Headless runs and their
// scripts") is the full reference.
//
// A script is UTF-8 text, one line per action; blank lines are skipped and '#' starts a comment.
// A line is an optional game time in seconds, then a verb and its arguments separated by blanks:
//
//   12.5 build 3 4 5 Right     at game time 12.5: catalogue id 3 on tile (4, 5) facing Right
//   press MainMenuForm/SafeArea/Buttons/Btn_Start
//   tap tile 4 5               tap the tile's centre on the screen
//   wait 1.5                   real seconds of frames (time runs on while the game is paused)
//   expect text InGameForm/SafeArea/Stats/TxtP_Mana 300
//
// Lines run in file order. A leading time holds the line until the game time since the script
// started has reached it; consecutive lines that all carry a time form a timetable and run in
// time order (equal times in file order), so scripts made only of timed lines keep their
// meaning. A line without a time runs once the line before it is done, but an action (anything
// but expect, wait, waitfor and screenshot) never shares a frame with an earlier untimed one.
// A script with any malformed line is refused as a whole, with one message per bad line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Direction.h"
#include "engine/core/Vec.h"

class HeadlessScript {
public:
    enum class Verb {
        Build,
        Demolish,
        Mana,
        Hp, // Amount: the debug panel's hit-point button
        Press, // Path
        Tap, // From (screen pixels)
        TapTile, // X, Y
        Drag, // From, To, Seconds
        Pinch, // From (centre), Value (spread factor), Seconds
        Slide, // Path, Value
        Wait, // Seconds
        WaitFor, // Seconds (limit), Condition
        Expect, // Condition
        Screenshot, // Text (file path)
    };

    enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    struct Condition {
        enum class Kind {
            FormOpen, // Name; Flag: open (true) or closed
            Text, // Path, Text: "~REGEX" matches the whole label; {mana} {hp} {wave} {killed} stand for the figures
            Mana, // Op, Number
            Hp,
            Wave,
            Killed,
            Speed, // the time scale
            Level, // Text: the running level's name
            GameOver, // Flag
            Setting, // Name (key), Text (value)
            Dimmed, // Path (a palette entry), Flag: dimmed (true) or lit
        };
        Kind What = Kind::FormOpen;
        std::string Name;
        std::string Path;
        std::string Text;
        Compare Op = Compare::Equal;
        double Number = 0.0;
        bool Flag = true;
    };

    struct Action {
        // Timed actions wait until the game time since the script started reaches Time.
        bool Timed = false;
        double Time = 0.0;
        Verb Kind = Verb::Build;
        std::int32_t BuildingId = 0;
        std::int32_t X = 0;
        std::int32_t Y = 0;
        Core::Direction Facing = Core::Direction::None;
        std::int32_t Amount = 0;
        std::string Path;
        std::string Text;
        engine::Vec2 From{};
        engine::Vec2 To{};
        float Value = 0.0f;
        double Seconds = 0.0;
        Condition Cond;
        std::size_t Line = 0;
    };

    struct ParseResult {
        std::vector<Action> Actions; // file order, each timetable sorted by time (stable)
        std::vector<std::string> Errors;
        std::string Source; // the name messages start with
        bool Ok() const { return Errors.empty(); }
    };

    static constexpr double DefaultGestureSeconds = 0.5;

    static ParseResult Parse(std::string_view text, std::string_view sourceName);
    // The script in that file; a file that cannot be read is one error naming its path.
    static ParseResult Load(const std::string& path, std::string_view sourceName);
    // "file:line: " for messages about an action.
    static std::string Where(const ParseResult& script, const Action& action);
};
