// The look of a placed building: a body sprite and a frame sprite drawn around it, each on an
// object of its own so the catalogue's rotations turn them relative to the building.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class BuildingSprite : public engine::Behaviour {
    REFRACT_COMPONENT("BuildingSprite")
public:
    void Reflect(engine::FieldVisitor& v) override
    {
        v.Field("Sprite", Sprite);
        v.Field("Frame", Frame);
    }
    // Caches the objects carrying the two sprites.
    void Awake() override;

    // Shows `sprite` as the body, turned `rotation` degrees relative to the building.
    void SetSprite(engine::SpritePtr sprite, float rotation);
    // The same for the frame.
    void SetFrameRotation(engine::SpritePtr sprite, float rotation);

    engine::Transform* SpriteTrans() const;
    engine::Transform* FrameTrans() const;

    engine::Handle<engine::SpriteRenderer> Sprite;
    engine::Handle<engine::SpriteRenderer> Frame;

private:
    engine::Handle<engine::GameObject> m_SpriteTrans;
    engine::Handle<engine::GameObject> m_FrameTrans;
};
