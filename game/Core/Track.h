// A bullet's trajectory controller. The bullet advances its track on every fixed step and then
// flies along `Direction`, keeping its own speed.
//
// A track is bound to the flight record of exactly one bullet (`OnInit`), reads that record's
// current speed when it updates, and is never shared or reused. Kinds carry no configurable
// data: `Clone` gives a fresh, unbound track of the same kind with its default parameters,
// which is how launchers' templates and modifiers hand tracks to bullets.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Vec.h"

namespace Core {

class BulletData;

class Track {
public:
    virtual ~Track() = default;

    // Binds the track to a bullet's flight record; the initial degree becomes the heading of
    // its speed (0 for a speed of length 0.00001 or less).
    virtual void OnInit(const BulletData& bullet);
    // Every kind adds dt to the elapsed time first.
    virtual void OnUpdate(float dt);

    engine::Vec2 Direction() const { return m_Direction; }
    void SetInitialDegree(float degree) { m_InitialDegree = degree; }
    float InitialDegree() const { return m_InitialDegree; }
    bool IsBound() const { return m_Bullet != nullptr; }
    // Follows a record's numbers moved to another record: bound to `from`, it is bound to
    // `to` afterwards, its state untouched; bound elsewhere or unbound, nothing changes.
    void Rebind(const BulletData& from, const BulletData& to)
    {
        if (m_Bullet == &from) m_Bullet = &to;
    }

    virtual std::unique_ptr<Track> Clone() const = 0;
    // Bytes a track takes in a bullet's record (TrackSlot); every kind fits in them.
    static constexpr std::size_t MaxSize = 72;
    // What Clone gives, made in `space` (MaxSize bytes, aligned for any type).
    virtual Track* CloneInto(void* space) const = 0;
    // This track, its state and binding kept, moved into `space`; this one is left as it is.
    virtual Track* MoveInto(void* space) = 0;
    // "Core.<Kind>, GameScripts", as the catalogue tags it.
    virtual std::string_view TypeTag() const = 0;

    // A new default track for an allow-listed tag, or nullptr for any other text.
    static std::unique_ptr<Track> Create(std::string_view typeTag);

    // Every bullet fired with a track, and every passage through a modifier that hands one
    // out, makes a track and drops an old one. Tracks are carved from blocks that double per
    // size, and dropped ones are kept on a free list per size and reused, so steady play
    // never reaches the heap for them. Sanitizer builds use the plain heap, so misuse stays
    // visible.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    // False in sanitizer builds, where every track is a heap allocation of its own.
    static bool ReusesMemory();

protected:
    Track() = default;
    Track(const Track&) = default;
    Track& operator=(const Track&) = default;

    template <class Kind>
    static Track* Place(void* space, Kind&& track)
    {
        using Made = std::remove_cvref_t<Kind>;
        static_assert(sizeof(Made) <= MaxSize && alignof(Made) <= alignof(std::max_align_t), "a track kind outgrew its slot");
        return ::new (space) Made(std::forward<Kind>(track));
    }

    // Length of the bound bullet's speed; 0 while unbound.
    float BulletSpeed() const;

    const BulletData* m_Bullet = nullptr;
    float m_ElapsedTime = 0.0f;
    engine::Vec2 m_Direction{};
    float m_InitialDegree = 0.0f;
};

} // namespace Core
