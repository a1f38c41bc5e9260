// Room for one track inside a bullet's flight record, so that the bullet's step reads its
// track from the memory beside its other numbers instead of from an object anywhere on the heap.
//
// It holds no track or exactly one, of any kind, and answers like an owning pointer to it
// (`->`, `*`, comparison with nullptr). A track made on its own (`Track::Create`, `Clone`,
// `std::make_unique`) assigned to the slot moves in, keeping its state and binding, and the
// object given is dropped. Moving a slot moves its track; slots are never copied.
#pragma once

#include <cstddef>
#include <memory>

#include "Core/Track.h"

namespace Core {

class TrackSlot {
public:
    TrackSlot() = default;
    TrackSlot(const TrackSlot&) = delete;
    TrackSlot& operator=(const TrackSlot&) = delete;
    TrackSlot(TrackSlot&& other) noexcept { *this = std::move(other); }
    // Takes the other slot's track (its state and binding kept); the other is left empty.
    TrackSlot& operator=(TrackSlot&& other) noexcept;
    TrackSlot& operator=(std::unique_ptr<Track> track);
    TrackSlot& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }
    ~TrackSlot() { Reset(); }

    void Reset();
    // A fresh, unbound track of `kind`'s kind with its defaults, as `kind.Clone()` gives, made
    // in place.
    void CloneKindOf(const Track& kind);

    Track* Get() const { return m_Track; }
    Track* operator->() const { return m_Track; }
    Track& operator*() const { return *m_Track; }
    explicit operator bool() const { return m_Track != nullptr; }
    friend bool operator==(const TrackSlot& slot, std::nullptr_t) { return slot.m_Track == nullptr; }

private:
    alignas(alignof(std::max_align_t)) unsigned char m_Space[Track::MaxSize];
    // Null, or the track living in m_Space.
    Track* m_Track = nullptr;
};

} // namespace Core
