// A module that takes part in the frame (physics, rendering, input, UI, audio). Systems are
// owned by the scene and called in the order they were added, at these points:
//
//   BeginFrame   before anything else (input is read here)
//   FixedStep    after the behaviours' FixedUpdate, once per fixed step (physics)
//   LateFrame    after LateUpdate (layout, camera)
//   Draw         after LateFrame
//   EndFrame     after end-of-frame routines and deferred destruction
#pragma once

namespace engine {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void BeginFrame(Scene&) {}
    virtual void FixedStep(Scene&) {}
    virtual void LateFrame(Scene&) {}
    virtual void Draw(Scene&) {}
    virtual void EndFrame(Scene&) {}
};

} // namespace engine
