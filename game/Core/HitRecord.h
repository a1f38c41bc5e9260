// When one bullet last damaged each enemy: enemy serial id to the bullet's ActiveTimer at that
// hit. A pooled record; a bullet takes one at its first recorded hit.
//
// The entries sit in a flat array that keeps its capacity across Clear, so a warm record
// records hits without allocating. A bullet pierces only a handful of enemies, so a linear
// search is the fastest lookup.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Manager/ReferencePool/IReference.h"

namespace Core {

class HitRecord final : public IReference {
public:
    // Sets or overwrites the entry of `key`.
    void Add(std::int32_t key, float value);
    bool TryGet(std::int32_t key, float& value) const;
    std::size_t Count() const { return m_Recrods.size(); }

    static std::unique_ptr<HitRecord> Create();
    void Clear() override { m_Recrods.clear(); }

private:
    std::vector<std::pair<std::int32_t, float>> m_Recrods;
};

} // namespace Core
