// A running game scene for combat tests: the game's own scene (services, physics, entry) with
// a level drawn as text, and helpers to step it and to find what flies.
//
// Level pictures list rows from the top; each character is one tile:
//   '.' ground   'r' road   'S' spawn point   'D' destination with the heart   'd' destination
//   '#' wall (catalogue id 2)
// A picture without 'S' has no waves, so tests place enemies and bullets themselves.
#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Constant/Game.h"
#include "Core/Bullet.h"
#include "Core/BulletData.h"
#include "Core/Enemy.h"
#include "Core/GameLogic.h"
#include "Core/TileExtension.h"
#include "EventArgs/DamageEventArgs.h"
#include "EventArgs/EnemyDeadEventArgs.h"
#include "GameEntry.h"
#include "Manager/ObjectPool/ObjectPoolManager.h"
#include "Manager/ObjectPool/SpawnPool.h"
#include "Play/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace combat {

inline std::string LevelJson(const std::vector<std::string>& rows, int mana = 1000)
{
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    std::ostringstream out;
    out << "{\"Height\":" << height << ",\"Width\":" << width << ",\"InitialMana\":" << mana << ",\"Tiles\":[";
    bool first = true;
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            int content = 0, building = -1;
            switch (c) {
            case 'r': content = 3; break;
            case 'S': content = 1; break;
            case 'D':
                content = 2;
                building = 1;
                break;
            case 'd': content = 2; break;
            case '#': building = 2; break;
            default: continue;
            }
            out << (first ? "" : ",") << "{\"X\":" << x << ",\"Y\":" << y << ",\"ContentType\":" << content
                << ",\"BuildingId\":" << building << "}";
            first = false;
        }
    }
    out << "]}";
    return out.str();
}

// Records the damage and death events the entry dispatches.
struct EventLog {
    std::vector<int> Damages;
    std::vector<engine::Vec3> DamagePositions;
    int Kills = 0;
    int Arrivals = 0;
    std::vector<int> KillMana;
    std::vector<engine::Vec3> KillPositions;

    void OnEvent(const void*, const BaseEventArgs& e)
    {
        if (e.Id() == DamageEventArgs::EventId) {
            const auto& d = static_cast<const DamageEventArgs&>(e);
            Damages.push_back(d.Damage);
            DamagePositions.push_back(d.WorldPos);
        } else if (e.Id() == EnemyDeadEventArgs::EventId) {
            const auto& d = static_cast<const EnemyDeadEventArgs&>(e);
            if (d.DeadByHeart) {
                ++Arrivals;
            } else {
                ++Kills;
                KillMana.push_back(d.Mana);
                KillPositions.push_back(d.DeadPos);
            }
        }
    }
    using Handler = EventPool<BaseEventArgs>::EventHandler;
    Handler Bound() { return Handler::Bind<&EventLog::OnEvent>(this); }
};

class CombatWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Random::Shared().Seed(7);
        GameEntry::Event().Update();
        GameScene::Build(scene);
        scene.Frame(0.0f); // the entry's start-up: catalogue and the demo
    }

    void TearDown() override
    {
        GameEntry::Event().Unsubscrible(DamageEventArgs::EventId, events.Bound());
        GameEntry::Event().Unsubscrible(EnemyDeadEventArgs::EventId, events.Bound());
        GameEntry::OnExitGame();
        GameEntry::Event().Update();
    }

    // Loads and enters a level picture; false when it did not load.
    bool Enter(const std::vector<std::string>& rows, int mana = 1000)
    {
        GameLogic::MapJson = LevelJson(rows, mana);
        GameLogic::MapName = "test level";
        if (!GameEntry::OnEnterGame()) return false;
        scene.FlushDestroyed(); // the demo's buildings go now, not at the end of the next frame
        return true;
    }

    void RecordEvents()
    {
        GameEntry::Event().Subscrible(DamageEventArgs::EventId, events.Bound());
        GameEntry::Event().Subscrible(EnemyDeadEventArgs::EventId, events.Bound());
    }

    // Frames of one fixed step each.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) scene.Frame(engine::Time::FixedDeltaTime);
    }

    Core::Tile* Tile(int x, int y) { return GameLogic::Tilemap()->Tile(x, y); }

    static std::shared_ptr<const engine::Template> EnemyTemplate()
    {
        return engine::ResourceStore::Shared().LoadTemplate(Constant::Game::EnemyPrefabPath);
    }

    // An enemy of the given hit points and speed standing at a position.
    static Core::Enemy* ShowEnemy(engine::Vec3 position, int hp, float speed = 0.0f, int mana = 7)
    {
        auto data = Core::EnemyData::Create();
        data->MaxHp = hp;
        data->Speed = speed;
        data->Scale = {0.5f, 0.5f};
        data->Mana = mana;
        return Core::Enemy::ShowEnemy(EnemyTemplate(), position, 0.0f, std::move(data));
    }

    static std::unique_ptr<Core::BulletData> Data(float speed, int damage, float activeTime, float scale = 1.0f)
    {
        auto data = Core::Bullet::CreateData();
        data->Speed = {speed, 0.0f};
        data->Damage = damage;
        data->ActiveTime = activeTime;
        data->Scale = {scale, scale};
        return data;
    }

    // Still bullets far off the field until `live` bullets fly (tests at the live-bullet budget).
    static std::vector<Core::Bullet*> FillTo(int live)
    {
        std::vector<Core::Bullet*> made;
        for (int n = Core::Bullet::LiveCount(); n < live; ++n)
            made.push_back(Core::Bullet::ShowBullet(1, {-50.0f, -50.0f, 0.0f}, 0.0f, Data(0.0f, 1, 1000.0f)));
        return made;
    }

    // Shown bullets, oldest first.
    std::vector<Core::Bullet*> Bullets() const
    {
        std::vector<Core::Bullet*> all;
        scene.FindObjectsOfType<Core::Bullet>(all);
        all.erase(std::remove_if(all.begin(), all.end(), [](Core::Bullet* b) { return b->Hided(); }), all.end());
        std::sort(all.begin(), all.end(), [](Core::Bullet* a, Core::Bullet* b) { return a->SerialId() < b->SerialId(); });
        return all;
    }

    static int ActiveEnemies()
    {
        SpawnPool* pool = GameEntry::ObjectPool()->GetSpawnPool("Enemy");
        return pool != nullptr ? pool->ActiveInstanceCount() : -1;
    }

    engine::Scene scene;
    EventLog events;
};

} // namespace combat
