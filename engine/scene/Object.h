// Base of everything that lives in the scene (objects and components): an instance id unique
// for the process, a name, and a slot in the liveness table that handles read.
//
// The liveness table is a flat array of {object, generation}. An object takes a slot when it
// is made and frees it (bumping the generation) when it is destroyed, so every `Handle` taken
// from it before reads as none afterwards, however the memory is reused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int32_t GetInstanceID() const { return m_InstanceId; }

    std::uint32_t Slot() const { return m_Slot; }
    std::uint32_t Generation() const { return m_Generation; }

    // Looks an object up by slot; none when the generation no longer matches.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
    // Number of live objects of the process (for leak checks in tests).
    static std::size_t LiveCount();

private:
    std::int32_t m_InstanceId;
    std::uint32_t m_Slot;
    std::uint32_t m_Generation;
};

} // namespace engine
