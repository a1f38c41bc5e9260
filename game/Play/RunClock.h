// Turns real time into the game's fixed steps, each in a frame of its own (Scene::StepFrame):
// a display frame of t real seconds at time scale s owes t × s of game time, paid in whole
// steps of engine::Time::FixedDeltaTime, the picture made only in the frame of the last. A
// display frame that owes no step (paused, or a fast screen) is one frame without a step. So
// the game sees the same steps, with nothing between them that moves it, at every speed and
// frame rate, and a journal keyed to steps replays to the same state.
//
// At most MaxStepsPerFrame steps run per display frame; what a very slow frame owes beyond
// that is dropped, as the engine's own clock does. A replay does not step past its journal's
// end. A resumed run that is still being fast-forwarded (RunJournal::FastForwarding) runs
// steps without pictures for up to FastForwardSlice real seconds per display frame instead.
#pragma once

#include <cstdint>

namespace engine {
class Scene;
}
class RunJournal;

class RunClock {
public:
    static constexpr int MaxStepsPerFrame = 16;
    static constexpr double FastForwardSlice = 0.05;

    explicit RunClock(engine::Scene& scene);

    // One display frame; returns the steps it ran.
    int Advance(float realSeconds, bool draw = true);
    // Steps without pictures while the resumed run is behind, for up to `realBudget` seconds
    // of wall-clock time (0 for no limit); returns the steps run.
    std::int64_t FastForward(double realBudget);

private:
    bool MayStep() const;

    engine::Scene& m_Scene;
    RunJournal* m_Journal = nullptr;
    double m_Owed = 0.0;
};
