// Serialised fields: a component lists the fields a template may set in one `Reflect` method,
//
//   void Reflect(engine::FieldVisitor& v) override
//   {
//       v.Field("Radius", m_Radius);
//       v.Field("Sprite", m_Sprite);      // engine::Handle<SpriteRenderer>: a path in the template
//   }
//
// and every reader (the template loader, editor tools) walks that one list.
// Reference fields hold a path relative to the template's root object ("" is the root,
// "Body/Sprite" a descendant); a component reference takes the first component of the field's
// type on that object.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/Handle.h"

namespace engine {

class Object;
class GameObject;
class Component;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, Vec2& value) = 0;
    virtual void Field(const char* name, Vec3& value) = 0;
    virtual void Field(const char* name, Rgba& value) = 0;
    virtual void Field(const char* name, std::vector<std::string>& value) = 0;

    // An enumeration stored as its integer.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    void Field(const char* name, E& value)
    {
        int raw = static_cast<int>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }

    // A reference to an object of the same template.
    void Field(const char* name, Handle<GameObject>& value) { Reference(name, &value, &AssignObject); }
    // A reference to a component of the same template.
    // (The conjunction stops before asking is_base_of of the incomplete GameObject.)
    template <class T,
        class = std::enable_if_t<std::conjunction_v<std::negation<std::is_same<T, GameObject>>, std::is_base_of<Component, T>>>>
    void Field(const char* name, Handle<T>& value)
    {
        Reference(name, &value, &AssignComponent<T>);
    }

    // Assigns the target object (or none) to the handle; returns false when the object holds
    // no suitable component.
    using Assign = bool (*)(void* handle, GameObject* target);

protected:
    virtual void Reference(const char* name, void* handle, Assign assign) = 0;

private:
    static bool AssignObject(void* handle, GameObject* target);
    // The first live component of target passing test; null target or none found gives null.
    static Component* FindComponent(GameObject* target, bool (*test)(Component*));
    template <class T>
    static bool AssignComponent(void* handle, GameObject* target)
    {
        Component* found = FindComponent(target, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        *static_cast<Handle<T>*>(handle) = Handle<T>(dynamic_cast<T*>(found));
        return target == nullptr || found != nullptr;
    }
};

} // namespace engine
