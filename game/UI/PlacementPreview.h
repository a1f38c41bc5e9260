// The building the player is about to place, shown where it would stand: while the build menu
// has an entry selected, the tile under the pointer (a mouse over the map, or one finger held on
// it) carries a translucent ghost of the building facing the menu's direction, over the tile
// tinted green where the controller would build it now and red where it would refuse (taken,
// not ground, not enough mana...). A launcher also shows, for each bullet of its volley, a thin
// line from the tile along the way the bullet flies in its lifetime (straight, or curved by its
// track and acceleration); a building with trigger areas (the modifiers) shows their outlines.
//
// The preview only shows; taps build as before. It is a world object of its own ("Placement
// Preview", at the top of the scene), made when the behaviour starts and destroyed with it; it
// is hidden whenever there is nothing to show: no entry selected, the pointer over the HUD or
// beside the grid, no pointer at all (a phone between touches), more than one finger, a replay
// playing, the form closing or disabled.
//
// Its parts are named children of Root(): "Tile", "Body", "Frame", "Reach0".. (one per bullet
// of the volley) and "Area0".. (one per trigger area), each with a SpriteRenderer.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Direction.h"
#include "engine/core/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

namespace Core {
class BuildingData;
class Tile;
} // namespace Core
namespace engine {
class SpriteRenderer;
}
class BuildMenu;

class PlacementPreview : public engine::Behaviour {
    REFRACT_COMPONENT("PlacementPreview")
public:
    static constexpr engine::Rgba BuildableColor{0.35f, 1.0f, 0.45f, 1.0f};
    static constexpr engine::Rgba BlockedColor{1.0f, 0.3f, 0.3f, 1.0f};
    static constexpr float TileAlpha = 0.5f;
    static constexpr float GhostAlpha = 0.6f;
    static constexpr float LineAlpha = 0.9f;
    // World units.
    static constexpr float LineWidth = 0.08f;
    // Above the buildings, below the enemies and bullets.
    static constexpr int TileOrder = 7;
    static constexpr int BodyOrder = 8;
    static constexpr int FrameOrder = 9;
    // A curved reach is drawn in at most this many pieces per bullet.
    static constexpr int ReachPieces = 24;
    // Fixed steps traced at most per bullet (a minute of flight).
    static constexpr int MaxReachSteps = 3600;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::GameObject* Root() const { return m_Root.Get(); }
    // The tile shown as of the last frame, or none while hidden.
    const Core::Tile* ShownTile() const { return m_Tile; }
    bool ShowsBuildable() const { return m_Buildable; }

private:
    // The screen point the preview follows, if there is one over the map.
    bool PointerOverMap(engine::Vec2& screen) const;
    void Hide();
    // Parts for a new building: sprites, sizes, reach lines and trigger outlines.
    void Rebuild(const Core::BuildingData& data);
    void ShowReach(const Core::BuildingData& data, Core::Direction direction);
    void Place(const Core::Tile& tile, Core::Direction direction, bool buildable);
    engine::SpriteRenderer* Part(const char* name, int order);
    engine::SpriteRenderer* NumberedPart(
        std::vector<engine::Handle<engine::SpriteRenderer>>& parts, std::size_t index, const char* prefix, const char* sprite);

    engine::Handle<BuildMenu> m_BuildMenu;
    engine::Handle<engine::GameObject> m_Root;
    engine::Handle<engine::SpriteRenderer> m_TilePart;
    engine::Handle<engine::SpriteRenderer> m_Body;
    engine::Handle<engine::SpriteRenderer> m_Frame;
    std::vector<engine::Handle<engine::SpriteRenderer>> m_Reach;
    std::vector<engine::Handle<engine::SpriteRenderer>> m_Areas;
    std::size_t m_ReachShown = 0;
    std::size_t m_AreasShown = 0;
    // The catalogue id the parts were made for; -1 for none.
    std::int32_t m_BuiltFor = -1;
    // The catalogue id and facing the reach lines were traced for; -1 for none.
    std::int32_t m_ReachFor = -1;
    Core::Direction m_ReachFacing = Core::Direction::None;
    const Core::Tile* m_Tile = nullptr;
    bool m_Buildable = false;
};
