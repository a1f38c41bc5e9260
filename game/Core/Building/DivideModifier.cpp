/*
 * Reacts to bullets reported by the modifier's ImmediateTrigger and replaces each with smaller
 * copies. OnInit stores the mode and subscribes, ModifyBulletImmed does the splitting, and
 * OnDestroy ends the subscription.
 */
#include "Core/Building/DivideModifier.h"

#include <cmath>

#include "Core/Bullet.h"
#include "Core/ImmediateTrigger.h"
#include "Manager/ReferencePool/ReferencePool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

REFRACT_REGISTER_COMPONENT(Core::DivideModifier)

namespace Core {

void DivideModifier::OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable)
{
    Modifier::OnInit(tile, direction, data, destroyable);
    const std::string* mode = data != nullptr ? data->AsString() : nullptr;
    if (mode == nullptr) {
        engine::Log::Error("Data is invalid.");
        return;
    }
    m_Data = *mode;
    if (ImmediateTrigger* area = GetImmediateTrigger()) {
        area->Subscribe(ImmediateTrigger::Callback::Bind<&DivideModifier::ModifyBulletImmed>(this));
        // Records that there is something to undo, so an instance whose Data was rejected skips
        // the unsubscribing in OnDestroy.
        m_Subscribed = true;
    }
}

void DivideModifier::OnDestroy()
{
    if (!m_Subscribed) return;
    if (ImmediateTrigger* area = GetImmediateTrigger())
        area->Unsubscribe(ImmediateTrigger::Callback::Bind<&DivideModifier::ModifyBulletImmed>(this));
}

void DivideModifier::ModifyBulletImmed(Bullet& bullet)
{
    // At the live-bullet budget a bullet that would split passes unsplit (the area then lets
    // it through once); one too small to split vanishes as ever.
    const int children = m_Data == "2" ? 2 : m_Data == "R4" ? 4 : 0;
    const engine::Vec2 childScale = bullet.GetBulletData()->Scale * ChildScale;
    const bool splits = children > 0 && !(childScale.x < Bullet::MinScale || childScale.y < Bullet::MinScale);
    // The parent gives up its own place, so mode "2" needs room for one more bullet and "R4" for
    // three, counted as if all four appeared. This return is the only path on which the parent
    // survives.
    if (splits && !Bullet::HasRoomFor(children - 1)) return;
    std::unique_ptr<BulletData> c = Bullet::CloneData(*bullet.GetBulletData());
    c->Scale = c->Scale * ChildScale;
    if (!(c->Scale.x < Bullet::MinScale || c->Scale.y < Bullet::MinScale)) {
        // Moves the elapsed time halfway to the end: with ActiveTime 10 and ActiveTimer 4 it
        // becomes 7, leaving 3 of the former 6.
        c->ActiveTimer = c->ActiveTimer + (c->ActiveTime - c->ActiveTimer) * 0.5f;
        std::int32_t bulletId = c->BulletId;
        engine::Vec3 position = GetTransform().Position();
        ImmediateTrigger* area = GetImmediateTrigger();
        auto make = [&](float angle) {
            // Each child needs its own clone, because c goes back to the pool below.
            Bullet* child = Bullet::CreateBullet(bulletId, position, angle, Bullet::CloneData(*c));
            // Children start at the modifier's position; without the exclusion they could be split
            // again straight away.
            if (child != nullptr && area != nullptr) area->AddExclude(*child);
        };
        if (m_Data == "2") {
            // fmod keeps the sign, so -90 stays -90 and is lifted to 270, giving children at 315
            // and 225.
            float z = std::fmod(GetTransform().Rotation(), 360.0f);
            if (z < 0.0f) z += 360.0f;
            make(z + 45.0f);
            make(z - 45.0f);
        } else if (m_Data == "R4") {
            // One draw per diagonal, so a split yields none to four children, two on average.
            for (float angle : {135.0f, 45.0f, -45.0f, -135.0f})
                if (engine::Random::Shared().Value01() >= 0.5f) make(angle);
        }
    }
    ReferencePool::Release(std::move(c));
    Bullet::HideBullet(bullet);
}

} // namespace Core
