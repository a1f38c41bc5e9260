/*
 * Applies a picture and a rotation to a building's body and frame. Awake turns the two renderer
 * references into handles to their objects, and the setters reach the transforms through those, so
 * Awake has to run before a rotation can take effect.
 */
#include "BuildingSprite.h"

#include "engine/scene/GameObject.h"

REFRACT_REGISTER_COMPONENT(BuildingSprite)

void BuildingSprite::Awake()
{
    m_SpriteTrans = Sprite ? &Sprite->GetGameObject() : nullptr;
    m_FrameTrans = Frame ? &Frame->GetGameObject() : nullptr;
}

engine::Transform* BuildingSprite::SpriteTrans() const
{
    engine::GameObject* object = m_SpriteTrans.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

engine::Transform* BuildingSprite::FrameTrans() const
{
    engine::GameObject* object = m_FrameTrans.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void BuildingSprite::SetSprite(engine::SpritePtr sprite, float rotation)
{
    // The two steps are independent: a missing renderer does not stop the turn, nor a missing
    // object the picture.
    if (engine::SpriteRenderer* body = Sprite.Get()) body->SetSprite(std::move(sprite));
    if (engine::Transform* t = SpriteTrans()) t->SetLocalRotation(rotation);
}

void BuildingSprite::SetFrameRotation(engine::SpritePtr sprite, float rotation)
{
    if (engine::SpriteRenderer* frame = Frame.Get()) frame->SetSprite(std::move(sprite));
    if (engine::Transform* t = FrameTrans()) t->SetLocalRotation(rotation);
}
