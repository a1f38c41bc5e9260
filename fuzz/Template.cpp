// Templates are JSON in the resource store, edited by hand: any bytes must parse to a template
// or to nothing, and any template must clone without crashing, whatever its components and
// fields say (the game's own component classes are linked in, so real fields are exercised).
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_Quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)s_Quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto templ = engine::Template::Parse("Prefab/Fuzz", text);
    if (!templ) return 0;
    engine::Scene scene;
    engine::GameObject* root = scene.Instantiate(*templ);
    if (root != nullptr) {
        root->SetActive(false);
        root->SetActive(true);
        scene.Destroy(root);
    }
    scene.FlushDestroyed();
    return 0;
}
