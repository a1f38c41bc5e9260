// The base of every event record the event pool carries.
//
// A concrete record has a static `EventId` (its own integer, fixed for the process) that its
// `Id()` returns, and a `Clear()` that resets its fields when the reference pool takes it back.
// Records are taken from the reference pool by the type's `Create` operations and owned by the
// event pool from `Fire` on.
#pragma once

#include "Manager/ReferencePool/IReference.h"

#include <cstdint>
#include <string_view>

// The object that fired an event, as an identity: subscribers may compare it with objects
// they know, but must not dereference it, since a sender can be gone by dispatch time. An
// enemy fires its death with `this` as the sender. May be null.
using EventSender = const void*;

class BaseEventArgs : public IReference {
public:
    virtual int Id() const = 0;
    void Clear() override = 0;

    // Event ids are the 32-bit FNV-1a hash of the record's class name: distinct per record
    // type (each record type asserts that against its siblings), the same in every run, and
    // known at compile time.
    static constexpr int MakeEventId(std::string_view className)
    {
        std::uint32_t hash = 2166136261u;
        for (char c : className) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }
};
