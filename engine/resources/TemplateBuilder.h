// Clones a Template into a scene: builds the object tree with no callbacks running, fills the
// serialised fields, resolves references within the clone, places it, and only then runs the
// creation steps (Awake / OnEnable) on what is active.
#pragma once

#include "engine/core/Vec.h"

namespace engine {

class GameObject;
class Scene;
class Template;
class Transform;

class TemplateBuilder {
public:
    static GameObject* Build(Scene& scene, const Template& templ, Transform* parent, const Vec3* position, const float* rotation);
};

} // namespace engine
