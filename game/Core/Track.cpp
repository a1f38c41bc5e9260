#include "Core/Track.h"

#include "Core/BulletData.h"
#include "Core/CircleTrack.h"
#include "Core/CorrectionTrack.h"
#include "Core/Extension.h"
#include "Core/GoldenSpiral.h"
#include "Core/OvalTrack.h"
#include "Core/SnakeTrack.h"

namespace Core {

void Track::OnInit(const BulletData& bullet)
{
    m_Bullet = &bullet;
    m_InitialDegree = Extension::ToDegree(bullet.Speed);
}

void Track::OnUpdate(float dt) { m_ElapsedTime += dt; }

float Track::BulletSpeed() const { return m_Bullet != nullptr ? m_Bullet->Speed.Length() : 0.0f; }

std::unique_ptr<Track> Track::Create(std::string_view typeTag)
{
    if (typeTag == OvalTrack::Tag) return std::make_unique<OvalTrack>();
    if (typeTag == CircleTrack::Tag) return std::make_unique<CircleTrack>();
    if (typeTag == GoldenSpiral::Tag) return std::make_unique<GoldenSpiral>();
    if (typeTag == SnakeTrack::Tag) return std::make_unique<SnakeTrack>();
    if (typeTag == CorrectionTrack::Tag) return std::make_unique<CorrectionTrack>();
    return nullptr;
}

} // namespace Core
