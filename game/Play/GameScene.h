// Builds the game's single scene: one object of each service, then the entry, which looks them
// up when it is created. The frame order follows from that: services first, the entry's frame
// step after them, and the level's buildings (made later) after the entry.
//
// It also adds the scene systems (trigger physics, input, UI, audio) and sets which physics
// layers notify
// which: bullets meet enemies, walls and the modifier areas (on "Default"); enemies meet
// bullets and the heart (on "Default"); bullets never meet bullets, nor enemies enemies.
#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {
class Scene;
}

class GameScene {
public:
    GameScene() = delete;

    struct Options {
        // Headless runs and tests never touch the sound hardware.
        engine::AudioDeviceMode Audio = engine::AudioDeviceMode::Silent;
    };

    // A window's RenderSystem, when there is one, must already be in the scene: the UI draws
    // after it.
    static void Build(engine::Scene& scene, const Options& options);
    static void Build(engine::Scene& scene) { Build(scene, Options{}); }
    static void ConfigurePhysicsLayers();
};
