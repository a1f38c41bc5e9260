// The player's way into the run: every build, demolition and debug-panel mana or hit-point
// change the player makes goes through here, so the run's journal hears of each one that
// changed the game (OnApplied), right before which any state hash that is due is taken
// (OnBeforeApply). A build or demolition that the controller refused is told to OnRefused
// instead (the run does not change, so the journal does not hear of it); GameLogic's
// BuildRefusal and DestroyRefusal say why.
//
// Apply acts at once and says whether anything happened; callers that run in the middle of a
// frame (a tap read in a form's Update, a debug-panel button drawn in Draw) use Later, which
// keeps the action until the owner of the boundaries (the run's journal) calls ApplyLater once
// the frame's step is done. That way an action takes effect between two fixed steps, where a
// replay can apply it again. With no such owner (a scene built without one) Later acts at once.
#pragma once

#include <vector>

#include "Core/PlayerAction.h"
#include "engine/core/Delegate.h"

class PlayerActions {
public:
    PlayerActions() = delete;

    // Speed actions are the journal's own; Apply ignores them (false).
    static bool Apply(const Core::PlayerAction& action);
    // Ignored while a replay plays: the journal's actions are the only ones.
    static void Later(const Core::PlayerAction& action);
    static void ApplyLater();
    // Registered by whoever calls ApplyLater at the step boundaries; one per live scene.
    static void AddBoundaryOwner() { ++s_BoundaryOwners; }
    static void RemoveBoundaryOwner() { --s_BoundaryOwners; }
    // Forgets queued actions (a run that ended before they were applied).
    static void DropLater() { s_Later.clear(); }

    // While a replay plays, the player's own actions (Later) are refused.
    static bool Replaying() { return s_Replaying; }
    static void SetReplaying(bool on) { s_Replaying = on; }

    static engine::Multicast<void()>& OnBeforeApply() { return s_OnBeforeApply; }
    static engine::Multicast<void(const Core::PlayerAction&)>& OnApplied() { return s_OnApplied; }
    static engine::Multicast<void(const Core::PlayerAction&)>& OnRefused() { return s_OnRefused; }

    static Core::PlayerAction Build(std::int32_t x, std::int32_t y, std::int32_t buildingId, Core::Direction facing);
    static Core::PlayerAction Demolish(std::int32_t x, std::int32_t y);
    static Core::PlayerAction Mana(std::int32_t amount);
    static Core::PlayerAction Hp(std::int32_t amount);

private:
    static std::vector<Core::PlayerAction> s_Later;
    static bool s_Replaying;
    static int s_BoundaryOwners;
    static engine::Multicast<void()> s_OnBeforeApply;
    static engine::Multicast<void(const Core::PlayerAction&)> s_OnApplied;
    static engine::Multicast<void(const Core::PlayerAction&)> s_OnRefused;
};
