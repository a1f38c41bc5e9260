/*
 * Carries out player actions on the running game through GameLogic and tells the subscribers how
 * each one went. Later either queues an action or passes it straight to Apply, and ApplyLater
 * drains the queue through the same Apply. The queue, the replay flag and the callbacks are
 * static, so all callers share them.
 */
#include "Core/PlayerActions.h"

#include "Core/GameLogic.h"

std::vector<Core::PlayerAction> PlayerActions::s_Later;
bool PlayerActions::s_Replaying = false;
int PlayerActions::s_BoundaryOwners = 0;
engine::Multicast<void()> PlayerActions::s_OnBeforeApply;
engine::Multicast<void(const Core::PlayerAction&)> PlayerActions::s_OnApplied;
engine::Multicast<void(const Core::PlayerAction&)> PlayerActions::s_OnRefused;

bool PlayerActions::Apply(const Core::PlayerAction& action)
{
    using Kind = Core::PlayerActionKind;
    // Returns ahead of the callbacks, so a speed action notifies no one.
    if (action.Kind == Kind::Speed) return false;
    s_OnBeforeApply.Invoke();
    Core::Tilemap* tilemap = GameLogic::Tilemap();
    // Mana and hit-point actions from the factories below have X and Y at 0; the tile found for
    // them goes unused.
    Core::Tile* tile = tilemap != nullptr ? tilemap->Tile(action.X, action.Y) : nullptr;
    bool done = false;
    switch (action.Kind) {
    case Kind::Build: done = GameLogic::Build(tile, action.BuildingId, action.Facing); break;
    case Kind::Demolish: done = GameLogic::DestroyBuilding(tile); break;
    case Kind::Mana:
        GameLogic::AddMana(action.Amount);
        done = true;
        break;
    case Kind::Hp:
        GameLogic::AddHp(action.Amount);
        done = true;
        break;
    case Kind::Speed: break;
    }
    // Mana and hit-point changes count as done whatever the amount, so only builds and demolitions
    // can be refused.
    if (done)
        s_OnApplied.Invoke(action);
    else if (action.Kind == Kind::Build || action.Kind == Kind::Demolish)
        s_OnRefused.Invoke(action);
    return done;
}

void PlayerActions::Later(const Core::PlayerAction& action)
{
    // The action is dropped, not postponed; entries queued before the replay began stay in the
    // list.
    if (s_Replaying) return;
    if (s_BoundaryOwners > 0)
        s_Later.push_back(action);
    else
        Apply(action);
}

void PlayerActions::ApplyLater()
{
    if (s_Later.empty()) return;
    // Applying may queue more (a callback); those wait for the next boundary.
    std::vector<Core::PlayerAction> due;
    // The swap empties the shared list first, so a callback that queues an action cannot
    // invalidate the loop below.
    due.swap(s_Later);
    for (const Core::PlayerAction& action : due) Apply(action);
}

Core::PlayerAction PlayerActions::Build(std::int32_t x, std::int32_t y, std::int32_t buildingId, Core::Direction facing)
{
    // The factories only fill in a record; the game changes once it is passed to Apply or Later.
    Core::PlayerAction a;
    a.Kind = Core::PlayerActionKind::Build;
    a.X = x;
    a.Y = y;
    a.BuildingId = buildingId;
    a.Facing = facing;
    return a;
}

Core::PlayerAction PlayerActions::Demolish(std::int32_t x, std::int32_t y)
{
    Core::PlayerAction a;
    a.Kind = Core::PlayerActionKind::Demolish;
    a.X = x;
    a.Y = y;
    return a;
}

Core::PlayerAction PlayerActions::Mana(std::int32_t amount)
{
    Core::PlayerAction a;
    a.Kind = Core::PlayerActionKind::Mana;
    a.Amount = amount;
    return a;
}

Core::PlayerAction PlayerActions::Hp(std::int32_t amount)
{
    Core::PlayerAction a;
    a.Kind = Core::PlayerActionKind::Hp;
    a.Amount = amount;
    return a;
}
