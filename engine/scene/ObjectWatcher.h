// A system that mirrors some objects (the physics keeps its colliders' placed shapes) and wants
// to hear of their changes the moment they happen, while the object is still in cache, instead
// of reading every object again on every step.
//
// An object has at most one watcher (Transform::SetWatcher). It is told, synchronously and
// after the change is complete, of every change of the object's world placement (its own or an
// ancestor's), of its layer, and of its being marked for destruction, and, if it asks, of a
// change in the callbacks its components take (GameObject::MayTake). The tag is the watcher's
// own number for the object. A watcher must not change the object from inside the call.
#pragma once

#include <cstdint>

namespace engine {

class GameObject;

class ObjectWatcher {
public:
    virtual ~ObjectWatcher() = default;
    virtual void ObjectChanged(GameObject& object, std::uint32_t tag) = 0;
    // Told instead when only the world placement changed, so that a watcher keeping the rest
    // need not read it again (for a crowd on the move, another cache line each); the same as
    // ObjectChanged unless overridden.
    virtual void ObjectMoved(GameObject& object, std::uint32_t tag) { ObjectChanged(object, tag); }
    // Told when only what the object's components take changed (a component added or gone);
    // nothing unless overridden, as a watcher that keeps none of it need not hear it.
    virtual void ObjectCallbacksChanged(GameObject&, std::uint32_t) {}
};

} // namespace engine
