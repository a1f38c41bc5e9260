// Layout helpers: get-or-add for components, and placing a layout rectangle over the safe area
// or the full screen (screen size and safe area from the scene's UI system, in pixels).
#pragma once

#include "engine/scene/GameObject.h"

namespace engine {
class RectTransform;
}

class LayoutExtension {
public:
    template <class T>
    static T* GetOrAddComponent(engine::GameObject& object)
    {
        if (T* existing = object.GetComponent<T>()) return existing;
        return object.AddComponent<T>();
    }

    // Anchors over the safe area (fractions of the screen), no offsets: inside a full-screen
    // parent the rectangle covers exactly the safe area. Logged and left unchanged without a
    // UI system.
    static void AdaptToSafeArea(engine::RectTransform& rect);
    // Both anchors at the centre, size delta the screen size in pixels.
    static void ToFullScreen(engine::RectTransform& rect);
};
