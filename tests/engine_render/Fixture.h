// Shared set-up for the render tests: the shared resource store pointed at the render fixtures
// for the test's duration, and a scene with a main camera whose pixel size matches the
// offscreen target.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace test {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldRoot = engine::ResourceStore::Shared().Root();
        engine::ResourceStore::Shared().SetRoot(std::filesystem::path(REFRACT_TEST_DATA_DIR) / "render/Resources");
    }
    void TearDown() override { engine::ResourceStore::Shared().SetRoot(m_OldRoot); }

    // A camera at (x, y, -10) showing `ppu` pixels per unit on a width x height screen.
    engine::Camera* MakeCamera(engine::Scene& scene, float x, float y, int ppu, int width, int height)
    {
        engine::GameObject* object = scene.CreateGameObject("Camera");
        object->GetTransform().SetPosition({x, y, -10});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->BackgroundColor = engine::Rgba::Black();
        camera->SetPixelSize(width, height);
        object->AddComponent<engine::PixelPerfectCamera>()->SetAssetsPPU(ppu);
        return camera;
    }

    engine::SpriteRenderer* MakeSprite(
        engine::Scene& scene, const char* path, engine::Vec3 position, engine::Rgba color = engine::Rgba::White(), int order = 0)
    {
        engine::GameObject* object = scene.CreateGameObject(path);
        object->GetTransform().SetPosition(position);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(std::string_view(path));
        sprite->SetColor(color);
        sprite->SetSortingOrder(order);
        return sprite;
    }

private:
    std::filesystem::path m_OldRoot;
};

} // namespace test
