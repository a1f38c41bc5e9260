#include "Core/Track.h"

#include <algorithm>

#include "Core/BulletData.h"
#include "Core/CircleTrack.h"
#include "Core/CorrectionTrack.h"
#include "Core/Extension.h"
#include "Core/GoldenSpiral.h"
#include "Core/OvalTrack.h"
#include "Core/SnakeTrack.h"

namespace Core {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define REFRACT_TRACK_FREE_LIST 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REFRACT_TRACK_FREE_LIST 0
#endif
#endif
#ifndef REFRACT_TRACK_FREE_LIST
#define REFRACT_TRACK_FREE_LIST 1
#endif

#if REFRACT_TRACK_FREE_LIST
// Size classes of 16 bytes up to 96; every kind fits, bigger requests go to the heap.
constexpr std::size_t Granule = 16;
constexpr std::size_t Classes = 6;

struct FreeNode {
    FreeNode* Next;
};
FreeNode* s_FreeLists[Classes] = {};
// Tracks carved so far per class. A class that runs dry gets as many again in one block, so
// a crowd of tracks that drifts to a new peak reaches the heap a few times in all rather than
// once per new track.
std::size_t s_Carved[Classes] = {};
constexpr std::size_t FirstBlock = 64;
// Blocks are never given back (a freed track goes to its list); they stay chained from here
// so they remain reachable.
FreeNode* s_Blocks = nullptr;

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

FreeNode* Carve(std::size_t c)
{
    const std::size_t side = (c + 1) * Granule;
    const std::size_t count = std::max(FirstBlock, s_Carved[c]);
    // The first granule links the block; the tracks follow it.
    auto* block = static_cast<unsigned char*>(::operator new(Granule + count * side));
    auto* link = reinterpret_cast<FreeNode*>(block);
    link->Next = s_Blocks;
    s_Blocks = link;
    FreeNode* head = s_FreeLists[c];
    for (std::size_t i = count; i-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(block + Granule + i * side);
        node->Next = head;
        head = node;
    }
    s_Carved[c] += count;
    return head;
}
#endif

} // namespace

bool Track::ReusesMemory() { return REFRACT_TRACK_FREE_LIST != 0; }

void* Track::operator new(std::size_t size)
{
#if REFRACT_TRACK_FREE_LIST
    std::size_t c = ClassOf(size);
    if (c < Classes) {
        FreeNode* node = s_FreeLists[c];
        if (node == nullptr) node = Carve(c);
        s_FreeLists[c] = node->Next;
        return node;
    }
#endif
    return ::operator new(size);
}

void Track::operator delete(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr) return;
#if REFRACT_TRACK_FREE_LIST
    std::size_t c = ClassOf(size);
    if (c < Classes) {
        auto* node = static_cast<FreeNode*>(memory);
        node->Next = s_FreeLists[c];
        s_FreeLists[c] = node;
        return;
    }
#else
    (void)size;
#endif
    ::operator delete(memory);
}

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
