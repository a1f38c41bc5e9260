// The combat hot path at several crowd sizes: CombatScale/N is one frame holding one fixed
// step of a level with N live bullets (circle, oval, spiral, snake and correction tracks and
// straight ones, bouncing off the border walls and passing value and colour modifiers) and
// 1,000 enemies walking a long road. The step covers enemies walking, bullets flying and
// steering, trigger notifications (hits, bounces, modifier areas, arrivals), the damage and
// death events and their dispatch, and the top-up that replaces the bullets and enemies that
// ended, as launchers and waves would.
//
// Counters: "ns_per_bullet_step" (wall-clock nanoseconds of a step divided by N: flat across N
// when the cost is linear in the bullets), "allocs_per_step" (heap allocations per step once
// warm; must stay 0), "live_bullets" and "live_enemies" at the end, and "outside_walls", the
// live bullets that got through the border walls (must stay 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/WallClock.h"

#include "Constant/Game.h"
#include "Core/Building/BuildingData.h"
#include "Core/Bullet.h"
#include "Core/CircleTrack.h"
#include "Core/CorrectionTrack.h"
#include "Core/Enemy.h"
#include "Core/GameLogic.h"
#include "Core/GoldenSpiral.h"
#include "Core/OvalTrack.h"
#include "Core/SnakeTrack.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/PrefabPool.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Play/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

constexpr int Width = 64;
constexpr int Height = 42;
constexpr int Enemies = 1000;

// Ids of the shipped catalogue placed on the ground between the road's rows.
constexpr int Modifiers[] = {12 /*damage*/, 13 /*bounce*/, 16 /*correction*/, 17 /*orbit*/, 18 /*colour*/, 11 /*speed*/};

struct Cell {
    int x, y;
};

// A serpentine road over every fourth row, from the lower left to the heart at its end.
std::vector<Cell> Road()
{
    std::vector<Cell> road;
    bool right = true;
    for (int y = 2; y < Height - 2; y += 4) {
        for (int i = 1; i < Width - 1; ++i) road.push_back({right ? i : Width - 1 - i, y});
        if (y + 4 < Height - 2)
            for (int k = 1; k < 4; ++k) road.push_back({right ? Width - 2 : 1, y + k});
        right = !right;
    }
    return road;
}

std::string LevelText(const std::vector<Cell>& road)
{
    std::ostringstream out;
    out << "{\"Height\":" << Height << ",\"Width\":" << Width << ",\"InitialMana\":0,\"Tiles\":[";
    bool first = true;
    auto tile = [&](int x, int y, int content, int building) {
        out << (first ? "" : ",") << "{\"X\":" << x << ",\"Y\":" << y << ",\"ContentType\":" << content
            << ",\"BuildingId\":" << building << ",\"BuildingDirection\":3}";
        first = false;
    };
    for (int x = 0; x < Width; ++x) {
        tile(x, 0, 0, 2);
        tile(x, Height - 1, 0, 2);
    }
    for (int y = 1; y < Height - 1; ++y) {
        tile(0, y, 0, 2);
        tile(Width - 1, y, 0, 2);
    }
    for (std::size_t i = 0; i < road.size(); ++i)
        tile(road[i].x, road[i].y, i + 1 == road.size() ? 2 : 3, i + 1 == road.size() ? 1 : -1);
    int n = 0;
    for (int y = 4; y < Height - 2; y += 4)
        for (int x = 3; x < Width - 3; x += 4) tile(x, y, 0, Modifiers[n++ % std::size(Modifiers)]);
    out << "]}";
    return out.str();
}

class CombatLevel {
public:
    explicit CombatLevel(int bullets) : m_Bullets(bullets), m_Random(99)
    {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        engine::Random::Shared().Seed(5);
        GameScene::Build(m_Scene);
        m_Scene.Frame(0.0f);
        m_Road = Road();
        GameLogic::MapJson = LevelText(m_Road);
        GameLogic::MapName = "bench";
        m_Loaded = GameEntry::OnEnterGame();
        m_EnemyTemplate = engine::ResourceStore::Shared().LoadTemplate(Constant::Game::EnemyPrefabPath);
        m_BulletPool = GameEntry::ObjectPool()->GetSpawnPool("Bullet");
        m_EnemyPool = GameEntry::ObjectPool()->GetSpawnPool("Enemy");
        for (const auto& [id, path] : Constant::Game::BulletDic)
            m_BulletTemplates.push_back(engine::ResourceStore::Shared().LoadTemplate(path));
        TopUp();
    }
    ~CombatLevel() { GameEntry::OnExitGame(); }

    bool Loaded() const { return m_Loaded; }
    int LiveBullets() const { return m_BulletPool->ActiveInstanceCount(); }
    int LiveEnemies() const { return m_EnemyPool->ActiveInstanceCount(); }

    // Live bullets whose centre has passed the border walls' centre lines: none should.
    int OutsideTheWalls() const
    {
        int outside = 0;
        for (const auto& pool : m_BulletPool->PrefabPools())
            for (const auto& handle : pool->spawnedList)
                if (const engine::GameObject* bullet = handle.Get()) {
                    const engine::Vec3 at = bullet->GetTransform().Position();
                    if (!(at.x > 0.0f && at.x < Width - 1.0f && at.y > 0.0f && at.y < Height - 1.0f)) ++outside;
                }
        return outside;
    }

    void Step()
    {
        m_Scene.Frame(engine::Time::FixedDeltaTime);
        TopUp();
    }

private:
    void TopUp()
    {
        for (int i = LiveEnemies(); i < Enemies; ++i) {
            auto data = Core::EnemyData::Create();
            data->MaxHp = 1000000000;
            data->Speed = m_Random.Range(0.3f, 0.6f);
            data->Scale = {0.5f, 0.5f};
            data->Mana = 1;
            const Cell& at = m_Road[static_cast<std::size_t>(m_Random.RangeInt(0, static_cast<int>(m_Road.size()) / 2))];
            Core::Enemy::ShowEnemy(
                m_EnemyTemplate, {static_cast<float>(at.x), static_cast<float>(at.y), 0}, 0.0f, std::move(data));
        }
        // Each template keeps its share, so its pool reuses the clones that ended.
        for (std::size_t t = 0; t < m_BulletTemplates.size(); ++t) {
            const int id = static_cast<int>(t) + 1;
            for (int live = LiveOf(*m_BulletTemplates[t]); live < m_Bullets / 5; ++live) {
                auto data = Core::Bullet::CreateData();
                data->Speed = {m_Random.Range(1.0f, 3.0f), 0.0f};
                data->Damage = 1;
                data->ActiveTime = m_Random.Range(5.0f, 15.0f);
                data->Bounce = 1000;
                switch (m_Made++ % 10) {
                case 0:
                case 1:
                case 2: data->Track = std::make_unique<Core::CircleTrack>(); break;
                case 3:
                case 4: data->Track = std::make_unique<Core::OvalTrack>(); break;
                case 5:
                case 6: data->Track = std::make_unique<Core::SnakeTrack>(); break;
                case 7: data->Track = std::make_unique<Core::GoldenSpiral>(); break;
                case 8: data->Track = std::make_unique<Core::CorrectionTrack>(); break;
                default: break;
                }
                engine::Vec3 at{m_Random.Range(1.5f, Width - 2.5f), m_Random.Range(1.5f, Height - 2.5f), 0};
                Core::Bullet::CreateBullet(id, at, m_Random.Range(-180.0f, 180.0f), std::move(data));
            }
        }
    }

    int LiveOf(const engine::Template& templ) const
    {
        for (const auto& pool : m_BulletPool->PrefabPools())
            if (pool->prefab.get() == &templ) return static_cast<int>(pool->spawnedList.size());
        return 0;
    }

    int m_Bullets;
    engine::Scene m_Scene;
    engine::Random m_Random;
    std::vector<Cell> m_Road;
    std::shared_ptr<const engine::Template> m_EnemyTemplate;
    std::vector<std::shared_ptr<const engine::Template>> m_BulletTemplates;
    unsigned m_Made = 0;
    SpawnPool* m_BulletPool = nullptr;
    SpawnPool* m_EnemyPool = nullptr;
    bool m_Loaded = false;
};

void CombatScale(benchmark::State& state)
{
    const auto bullets = static_cast<int>(state.range(0));
    CombatLevel level(bullets);
    if (!level.Loaded()) {
        state.SkipWithError("the benchmark level did not load");
        return;
    }
    // Warm: pools, record queues, free lists, contact arrays and event queues reach their size.
    for (int i = 0; i < 300; ++i) level.Step();
    std::uint64_t allocations = 0;
    bench::WallClock clock;
    for (auto _ : state) {
        bench::AllocationScope scope;
        clock.Time([&] { level.Step(); });
        allocations += scope.Count();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["ns_per_bullet_step"] = clock.NanosecondsPer(steps * bullets);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["live_bullets"] = level.LiveBullets();
    state.counters["live_enemies"] = level.LiveEnemies();
    state.counters["outside_walls"] = level.OutsideTheWalls();
}
BENCHMARK(CombatScale)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace
