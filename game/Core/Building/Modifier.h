// The base of the buildings that change bullets flying through them. Its template carries an
// immediate area (acts once per passage) and, for the value modifier, a continuous area (acts
// every physics step while a bullet's centre is inside), each on a child object; OnInit finds
// the first of each among its children. The continuous effects are spread over a crossing of
// m_OuterDiameter world units.
#pragma once

#include "Core/Building/Building.h"
#include "engine/scene/Handle.h"

namespace Core {

class ImmediateTrigger;
class ContinuousTrigger;

class Modifier : public Building {
public:
    void OnInit(Core::Tile* tile, Core::Direction direction, const Core::BuildingData* data, bool destroyable) override;

    ImmediateTrigger* GetImmediateTrigger() const;
    ContinuousTrigger* GetContinuousTrigger() const;
    float OuterDiameter() const { return m_OuterDiameter; }

protected:
    Modifier() = default;

    float m_OuterDiameter = 1.5f;
    float m_InnerDiameter = 0.2f;
    engine::Handle<ImmediateTrigger> m_ImmediateTrigger;
    engine::Handle<ContinuousTrigger> m_ContinuousTrigger;
};

} // namespace Core
