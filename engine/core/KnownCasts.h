// dynamic_cast for lookups by type that mostly miss (the components of an object asked for one
// kind, the systems of a scene): a failed dynamic_cast walks the class hierarchy and compares
// type names as strings, and the layout and trigger paths ask thousands of times a frame.
//
// A pointer to an object of exactly the class asked for is cast at once. Each target type
// keeps, per thread, a small table of the dynamic types already found not to be one; a pointer
// whose dynamic type is in it misses at the cost of reading its type. Anything else takes the
// real dynamic_cast, so the answer is always its answer.
#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

namespace engine {

class KnownCasts {
public:
    template <class T, class Base>
    static T* To(Base* p)
    {
        if (p == nullptr) return nullptr;
        const std::type_info* type = &typeid(*p);
        // Most lookups that hit find the very class asked for.
        if constexpr (requires { static_cast<T*>(p); })
            if (type == &typeid(T)) return static_cast<T*>(p);
        const std::type_info*& slot = MissesOf<T>()[SlotOf(type)];
        if (slot == type) return nullptr;
        T* t = dynamic_cast<T*>(p);
        if (t == nullptr) slot = type;
        return t;
    }
    template <class T, class Base>
    static const T* To(const Base* p)
    {
        return To<T>(const_cast<Base*>(p));
    }

private:
    static constexpr std::size_t Slots = 32;

    // A type's type_info lives at one address, so equal addresses mean one type (the converse
    // need not hold: a second copy only costs a second slot).
    static std::size_t SlotOf(const std::type_info* type)
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(type);
        return (bits >> 4 ^ bits >> 9) % Slots;
    }

    template <class T>
    static std::array<const std::type_info*, Slots>& MissesOf()
    {
        thread_local std::array<const std::type_info*, Slots> misses{};
        return misses;
    }
};

} // namespace engine
