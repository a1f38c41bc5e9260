/*
 * Keeps one track alive inside the slot's own bytes, building it there by move or clone and ending
 * it by an explicit destructor call, since there is no allocation to free.
 */
#include "Core/TrackSlot.h"

namespace Core {

TrackSlot& TrackSlot::operator=(TrackSlot&& other) noexcept
{
    if (&other == this) return *this;
    Reset();
    if (other.m_Track != nullptr) {
        m_Track = other.m_Track->MoveInto(m_Space);
        // MoveInto leaves the source object alive, so it still has to be destroyed here.
        other.Reset();
    }
    return *this;
}

TrackSlot& TrackSlot::operator=(std::unique_ptr<Track> track)
{
    Reset();
    if (track != nullptr) m_Track = track->MoveInto(m_Space);
    return *this;
}

void TrackSlot::Reset()
{
    if (m_Track == nullptr) return;
    m_Track->~Track();
    m_Track = nullptr;
}

void TrackSlot::CloneKindOf(const Track& kind)
{
    if (&kind == m_Track) {
        // The kind's own slot: the fresh track replaces it.
        Track* fresh = nullptr;
        {
            alignas(alignof(std::max_align_t)) unsigned char scratch[Track::MaxSize];
            Track* made = kind.CloneInto(scratch);
            // Ends `kind` itself, so nothing may read it from here on.
            Reset();
            fresh = made->MoveInto(m_Space);
            made->~Track();
        }
        m_Track = fresh;
        return;
    }
    Reset();
    m_Track = kind.CloneInto(m_Space);
}

} // namespace Core
