// The map editor: draws a level with the mouse and saves it as a level file.
//
// The behaviour holds the level being drawn (MapData) and rebuilds the grid (Tilemap, also the
// registry's current grid) and the scene's map view from it after every change, so the view
// always shows exactly what would be saved. Buildings in the view are shown, not run: the
// editor disables their behaviours, so pre-placed launchers of an opened level do not fire.
//
// Input: in a scene with a DebugGuiSystem, a left press paints the cell under the pointer with
// the chosen brush and a right press erases its first record, whether or not the pointer is
// over the panel (the panel does not take the mouse); Ctrl+Z undoes, Ctrl+Shift+Z (or Ctrl+Y)
// redoes, Ctrl+S saves, the wheel zooms and a middle drag pans. Every one of these is also a
// method, so tests and tools drive the editor with no window.
//
// Saving writes Name + ".json" into "Resources/Config/Map" under the application data folder
// through a temporary file renamed over the old one. The name must be a safe file name (see
// UnsafeNameReason); any other is refused and nothing is written. Failures are logged as info
// and change nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/LevelProblem.h"
#include "Core/MapData.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "engine/core/Vec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"

class Map;

namespace engine {
class DebugGui;
}

class CreateMapGUI : public engine::Behaviour {
    REFRACT_COMPONENT("CreateMapGUI")
public:
    static constexpr std::string_view LevelFolder = "Resources/Config/Map";
    static constexpr std::size_t MaxNameLength = 64;
    static constexpr std::size_t MaxUndo = 256;
    static constexpr std::int32_t NewHeight = 11;
    static constexpr std::int32_t NewWidth = 19;
    static constexpr std::int32_t NewInitialMana = 300;
    static constexpr std::int32_t HeartBuildingId = 1;
    static constexpr std::array<const char*, 4> Selections{"Wall", "SpawnPoint", "Road", "Heart"};

    struct SaveResult {
        bool Saved = false;
        std::filesystem::path Path;
        // What was logged: the failure, or where the level went.
        std::string Message;
    };

    void Reflect(engine::FieldVisitor& v) override { v.Field("Scale", Scale); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // --- the level and its view -----------------------------------------------------------
    // A fresh grid from the level, kept in Tilemap and in the registry, with every record
    // applied in list order.
    void Temp(const Core::MapData& mapData);
    void LoadTile(const Core::TileData& tileData);
    // Clears the view and builds it again from MapData.
    void Rebuild();

    // --- brushes and the pointer ----------------------------------------------------------
    void SelectBrush(std::int32_t index);
    std::int32_t Select() const { return m_Select; }
    // Both return whether the level changed. Off the grid nothing happens.
    bool PaintTile(std::int32_t x, std::int32_t y);
    bool EraseTile(std::int32_t x, std::int32_t y);
    bool PaintAt(engine::Vec3 world);
    bool EraseAt(engine::Vec3 world);
    // Screen points in output pixels, through the main camera.
    bool PaintAtScreen(engine::Vec2 screen);
    bool EraseAtScreen(engine::Vec2 screen);

    // --- the panel's buttons and fields ---------------------------------------------------
    // "SpawnWall", "ClearTiles", "Save", "Undo", "Redo"; false for any other label.
    bool PressButton(std::string_view label);
    void SpawnWall();
    void ClearTiles();
    SaveResult Save();
    void SetName(std::string name);
    // Sizes are kept within 1..LevelFile::MaxSide; records left outside the grid go.
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    void SetInitialMana(std::int32_t mana);

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_Undo.empty(); }
    bool CanRedo() const { return !m_Redo.empty(); }

    // Path arrows of the level as it stands (off by default).
    void SetPathVisible(bool visible);
    bool PathVisible() const { return m_PathVisible; }

    // --- files ----------------------------------------------------------------------------
    // Opens a level file: its checker problems are kept (Problems) and logged. A level whose
    // size can be read is edited as read, errors and all, so they can be fixed; otherwise a
    // new level is started. False when the file cannot be read or its size is unusable.
    bool Open(const std::filesystem::path& path);
    bool OpenText(std::string_view text, std::string_view fileName);
    const std::vector<Core::LevelProblem>& Problems() const { return m_Problems; }
    // What the level lacks to be played: no spawn point, no destination.
    std::vector<std::string> Warnings() const;
    // Where Save would write (the name unchecked).
    std::filesystem::path SavePath() const;
    // Why a name cannot be a level file name, or none for a safe one: letters, digits, '-',
    // '_' and at most one dot (not first or last), 1 to MaxNameLength characters, not a
    // reserved device name.
    static std::optional<std::string> UnsafeNameReason(std::string_view name);

    // Draws the panel (the debug GUI system calls it every frame).
    void DrawPanel(engine::DebugGui& gui);
    // Puts the main camera over the map, beside the panel, at the largest zoom step that shows
    // all of it.
    void FrameCamera();

    // The panel's scale.
    float Scale = 2.0f;

    Core::MapData MapData;
    engine::Handle<::Map> Map;
    std::unique_ptr<Core::Tilemap> Tilemap;

private:
    // Keeps the level as it was for undo when `change` altered it; rebuilds either way.
    template <class Change>
    bool Edit(Change&& change);
    void Restore(Core::MapData mapData);
    void SyncFields();
    void HandleShortcuts(engine::DebugGui& gui);
    void HandleCamera(engine::DebugGui& gui);

    std::int32_t m_Select = 0;
    std::unique_ptr<PathFind> m_PathFind;
    // Grids replaced during this frame: buildings that are being destroyed still point into
    // them until the end of the frame.
    std::vector<std::unique_ptr<Core::Tilemap>> m_Retired;
    std::vector<Core::MapData> m_Undo;
    std::vector<Core::MapData> m_Redo;
    std::vector<Core::LevelProblem> m_Problems;
    std::string m_LastMessage;
    bool m_PathVisible = false;
    bool m_Subscribed = false;
    // Field buffers of the panel.
    std::string m_NameField;
    int m_WidthField = 0;
    int m_HeightField = 0;
    int m_ManaField = 0;
    float m_PanelWidth = 0.0f; // output pixels, last frame
    bool m_CameraMoved = false;
    engine::Vec2 m_LastMouse{};
};
