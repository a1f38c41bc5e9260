// The application services on their hot paths: the reference pool's acquire and release, the
// event pool's fire and dispatch at 10,000 events per frame, and the object pools' spawn and
// unspawn. Each reports the heap allocations it made once warm as the counter
// "allocs_per_frame" (or per iteration), which must stay 0.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/WallClock.h"

#include "EventArgs/DamageEventArgs.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "Manager/EventPool/EventPool.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Manager/ReferencePool/ReferencePool.h"

#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

void ReferencePoolAcquireRelease(benchmark::State& state)
{
    // Warm: the queue already holds a record.
    ReferencePool::Release(ReferencePool::Acquire<DamageEventArgs>());
    bench::AllocationScope allocations;
    for (auto _ : state) {
        auto record = ReferencePool::Acquire<DamageEventArgs>();
        record->Damage = 1;
        benchmark::DoNotOptimize(record.get());
        ReferencePool::Release(std::move(record));
    }
    const auto allocated = static_cast<double>(allocations.Count());
    state.counters["allocs_per_iteration"] = benchmark::Counter(allocated / static_cast<double>(state.iterations()));
}
BENCHMARK(ReferencePoolAcquireRelease);

struct Subscriber {
    std::int64_t Total = 0;
    void OnDamage(EventSender, const BaseEventArgs& e) { Total += static_cast<const DamageEventArgs&>(e).Damage; }
};

void EventFireAndDispatch(benchmark::State& state)
{
    constexpr int EventsPerFrame = 10000;
    using Pool = EventPool<BaseEventArgs>;
    Pool pool;
    Subscriber first, second;
    pool.Subscrible(DamageEventArgs::EventId, Pool::EventHandler::Bind<&Subscriber::OnDamage>(&first));
    pool.Subscrible(DamageEventArgs::EventId, Pool::EventHandler::Bind<&Subscriber::OnDamage>(&second));
    const int sender = 0;
    auto frame = [&] {
        for (int i = 0; i < EventsPerFrame; ++i) pool.Fire(&sender, DamageEventArgs::Create(i & 7, {1.0f, 2.0f, 0.0f}));
        pool.Update();
    };
    frame(); // warm: records, wrappers and the queue reach their frame size

    bench::AllocationScope allocations;
    bench::WallClock clock;
    for (auto _ : state) clock.Time(frame);
    const auto allocated = static_cast<double>(allocations.Count()); // before the counters map allocates
    benchmark::DoNotOptimize(first.Total + second.Total);
    state.SetItemsProcessed(state.iterations() * EventsPerFrame);
    state.counters["ns_per_event"] = clock.NanosecondsPer(static_cast<double>(state.iterations() * EventsPerFrame));
    state.counters["allocs_per_frame"] = benchmark::Counter(allocated / static_cast<double>(state.iterations()));
}
BENCHMARK(EventFireAndDispatch)->Unit(benchmark::kMicrosecond);

// A frame's worth of bullets: 100 spawned, then all returned, from a pool that has them idle.
void PrefabPoolSpawnUnspawn(benchmark::State& state)
{
    constexpr int ClonesPerFrame = 100;
    engine::Scene scene;
    engine::GameObject* root = scene.CreateGameObject("ObjectPool");
    for (const char* name : {"Bullet", "Enemy", "UIItem"})
        scene.CreateGameObject(name, &root->GetTransform())->AddComponent<SpawnPool>();
    ObjectPoolManager* manager = root->AddComponent<ObjectPoolManager>();
    std::shared_ptr<const engine::Template> bullet = engine::Template::Parse("Bench/Bullet", R"({"Name": "Bullet"})");
    std::vector<engine::GameObject*> live;
    live.reserve(ClonesPerFrame);
    auto frame = [&] {
        for (int i = 0; i < ClonesPerFrame; ++i) live.push_back(manager->SpawnBullet(bullet));
        for (engine::GameObject* clone : live) manager->Unspawn(clone);
        live.clear();
    };
    frame(); // warm: the clones exist and are idle

    bench::AllocationScope allocations;
    bench::WallClock clock;
    for (auto _ : state) clock.Time(frame);
    const auto allocated = static_cast<double>(allocations.Count());
    state.SetItemsProcessed(state.iterations() * ClonesPerFrame);
    state.counters["ns_per_spawn_unspawn"] = clock.NanosecondsPer(static_cast<double>(state.iterations() * ClonesPerFrame));
    state.counters["allocs_per_frame"] = benchmark::Counter(allocated / static_cast<double>(state.iterations()));
}
BENCHMARK(PrefabPoolSpawnUnspawn)->Unit(benchmark::kMicrosecond);

} // namespace
