// A scene with a physics world and helpers to place colliders and record what they hear.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using Heard = std::vector<std::string>;

// Writes "<object>.<Enter|Stay|Exit>(<other object>)" and can run a reaction on each call.
class Recorder : public engine::Behaviour {
public:
    // Not owned; null keeps this recorder silent, though its reaction still runs.
    Heard* log = nullptr;
    std::function<void(const char* kind, engine::Collider2D& other)> react;

    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("Enter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Note("Stay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("Exit", other); }

private:
    void Note(const char* kind, engine::Collider2D& other)
    {
        // The entry is written before the reaction runs, so a call whose reaction throws or
        // destroys something is still in the log.
        if (log != nullptr) log->push_back(GetGameObject().Name() + "." + kind + "(" + other.GetGameObject().Name() + ")");
        if (react) react(kind, other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The layer matrix is static state shared by all tests, so it is reset on both sides: a test
    // that ignores a layer pair cannot change the outcome of the next.
    PhysicsTest() : world(scene.AddSystem<engine::PhysicsWorld2D>()) { engine::PhysicsSettings::ResetLayerCollisions(); }
    ~PhysicsTest() override { engine::PhysicsSettings::ResetLayerCollisions(); }

    // The object is left active, with no collider or recorder; its z is always 0.
    engine::GameObject* Object(const std::string& name, engine::Vec2 at, const char* layer = "Default")
    {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->GetTransform().SetPosition({at.x, at.y, 0});
        return go;
    }
    engine::CircleCollider2D* Circle(
        const std::string& name, engine::Vec2 at, float radius, const char* layer = "Default", bool isStatic = false)
    {
        engine::GameObject* go = Object(name, at, layer);
        go->SetActive(false); // fields first, then it joins the world
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetStatic(isStatic);
        Listen(go);
        go->SetActive(true);
        return c;
    }
    engine::BoxCollider2D* Box(
        const std::string& name, engine::Vec2 at, engine::Vec2 size, const char* layer = "Default", bool isStatic = false)
    {
        engine::GameObject* go = Object(name, at, layer);
        // Inactive while size, static flag and recorder are set, so the world first meets the box
        // complete.
        go->SetActive(false);
        auto* c = go->AddComponent<engine::BoxCollider2D>();
        c->SetSize(size);
        c->SetStatic(isStatic);
        Listen(go);
        go->SetActive(true);
        return c;
    }
    // Every call adds another recorder, so a second one on the same object doubles its entries
    // unless its log is set to null.
    Recorder* Listen(engine::GameObject* go)
    {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Sets the world position only; enters and exits that follow from the move are heard at the
    // next step.
    static void MoveTo(engine::Component* c, engine::Vec2 at) { c->GetTransform().SetPosition({at.x, at.y, 0}); }
    // One fixed step of the world; returns what was heard during it.
    Heard Step()
    {
        // Drops what arrived between steps, such as exits sent by FlushDestroyed, so the result
        // holds this step alone.
        log.clear();
        world.FixedStep(scene);
        Heard heard = log;
        // Left empty so that a test can read the log directly for calls made outside a step.
        log.clear();
        return heard;
    }

    // Must stay declared before the world: members are initialised in this order, and the world
    // reference is bound to a system added to this scene.
    engine::Scene scene;
    engine::PhysicsWorld2D& world;
    Heard log;
};

} // namespace physics_test
