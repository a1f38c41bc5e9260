#include "Manager/ReferencePool/ReferencePool.h"

#include <cstdint>
#include <utility>

std::atomic<bool> ReferencePool::s_EnableStrictCheck{false};

ReferencePool::ReferenceCollection& ReferencePool::GetReferenceCollection(const std::type_info* type)
{
    if (type == nullptr) throw std::invalid_argument("Type is invalid.");
    // Made on first use, so records acquired from other static initialisers find it. It is
    // torn down at exit: nothing may be released once main has returned.
    static SpinLock s_Lock;
    static std::unordered_map<std::type_index, std::unique_ptr<ReferenceCollection>> s_Collections;
    std::lock_guard<SpinLock> lock(s_Lock);
    auto& slot = s_Collections[std::type_index(*type)];
    if (!slot) slot = std::make_unique<ReferenceCollection>(*type);
    return *slot;
}

void ReferencePool::CheckType(const std::type_info* type)
{
    if (!EnableStrictCheck()) return;
    if (type == nullptr) throw std::invalid_argument("Reference type is invalid.");
}

void ReferencePool::Release(std::unique_ptr<IReference> reference)
{
    if (!reference) throw std::invalid_argument("Reference is invalid.");
    const IReference& record = *reference;
    const std::type_info& type = typeid(record);
    CheckType(&type);
    FindReferenceCollection(type).Release(std::move(reference));
}

ReferencePool::ReferenceCollection& ReferencePool::FindReferenceCollection(const std::type_info& type)
{
    // Collections are never removed, so a cached entry never goes stale. Equal type_info
    // addresses mean the same type; a type with several type_info objects only misses.
    struct Entry {
        const std::type_info* Type = nullptr;
        ReferenceCollection* Collection = nullptr;
    };
    constexpr std::size_t Size = 16;
    thread_local Entry s_Cache[Size];
    Entry& entry = s_Cache[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % Size];
    if (entry.Type != &type) {
        entry.Collection = &GetReferenceCollection(&type);
        entry.Type = &type;
    }
    return *entry.Collection;
}

ReferencePoolInfo ReferencePool::GetInfo(const std::type_info& type) { return GetReferenceCollection(&type).Info(); }

void ReferencePool::ReferenceCollection::Release(std::unique_ptr<IReference> reference)
{
    reference->Clear();
    std::lock_guard<SpinLock> lock(m_Lock);
    if (EnableStrictCheck()) {
        const IReference* raw = reference.get();
        if (m_References.Any([raw](const std::unique_ptr<IReference>& r) { return r.get() == raw; })) {
            // The queue already owns this record; a second owner must not free it.
            (void)reference.release();
            throw std::invalid_argument("The reference has been released.");
        }
    }
    m_References.Push(std::move(reference));
    ++m_ReleaseCount;
    --m_UsingCount;
}

void ReferencePool::ReferenceCollection::Add(int count, std::unique_ptr<IReference> (*factory)())
{
    std::lock_guard<SpinLock> lock(m_Lock);
    if (count <= 0) return;
    m_AddCount += count;
    for (int i = 0; i < count; ++i) m_References.Push(factory());
}

void ReferencePool::ReferenceCollection::RemoveAll()
{
    std::lock_guard<SpinLock> lock(m_Lock);
    m_RemoveCount += static_cast<int>(m_References.Count());
    m_References.Clear();
}

ReferencePoolInfo ReferencePool::ReferenceCollection::Info()
{
    std::lock_guard<SpinLock> lock(m_Lock);
    ReferencePoolInfo info;
    info.UnusedCount = static_cast<int>(m_References.Count());
    info.UsingCount = m_UsingCount;
    info.AcquireCount = m_AcquireCount;
    info.ReleaseCount = m_ReleaseCount;
    info.AddCount = m_AddCount;
    info.RemoveCount = m_RemoveCount;
    return info;
}
