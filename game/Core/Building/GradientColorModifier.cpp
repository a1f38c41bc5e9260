/*
 * Colours each bullet reported by the ImmediateTrigger and then advances a gradient kept in three
 * fields: the start colour, the index of the target colour and the progress t. OnInit and
 * OnDestroy pair the subscription.
 */
#include "Core/Building/GradientColorModifier.h"

#include <algorithm>

#include "Core/Bullet.h"
#include "Core/ImmediateTrigger.h"

REFRACT_REGISTER_COMPONENT(Core::GradientColorModifier)

namespace Core {

const std::array<engine::Rgba, 6> GradientColorModifier::m_Colors = {{
    {1.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, 0.92156863f, 0.015686275f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 1.0f},
}};

void GradientColorModifier::OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable)
{
    Modifier::OnInit(tile, direction, data, destroyable);
    if (ImmediateTrigger* area = GetImmediateTrigger()) {
        area->Subscribe(ImmediateTrigger::Callback::Bind<&GradientColorModifier::ModifyBulletImmed>(this));
        m_Subscribed = true;
    }
}

void GradientColorModifier::OnDestroy()
{
    if (!m_Subscribed) return;
    if (ImmediateTrigger* area = GetImmediateTrigger())
        area->Unsubscribe(ImmediateTrigger::Callback::Bind<&GradientColorModifier::ModifyBulletImmed>(this));
}

engine::Rgba GradientColorModifier::NextColor() const
{
    // With t at 0 this is the start colour itself: the first four bullets get white and then 25,
    // 50 and 75 percent of the way to red, and the fifth is pure red.
    return engine::Rgba::Lerp(m_LerpFrom, m_Colors[static_cast<std::size_t>(m_Index)], std::clamp(t, 0.0f, 1.0f));
}

void GradientColorModifier::ModifyBulletImmed(Bullet& bullet)
{
    bullet.SetColor(NextColor());
    t = t + 0.25f;
    if (t >= 1.0f) {
        t = 0.0f;
        // The colour just reached becomes the new start, so it must be taken before the index
        // moves on.
        m_LerpFrom = m_Colors[static_cast<std::size_t>(m_Index)];
        m_Index = m_Index + 1;
        // After the last colour the target is red again; white does not return.
        if (m_Index == static_cast<std::int32_t>(m_Colors.size())) m_Index = 0;
    }
}

} // namespace Core
