// The map editor: draws a level with the mouse and saves it as a level file.
//
// The panel and the map input over an EditorDocument, which holds the level being drawn
// (MapData), its history, its checks and its files. After every edit that was not refused the
// behaviour rebuilds the grid (Tilemap, also the registry's current grid) and the scene's map
// view from the level, so the view always shows exactly what would be saved. Buildings in the
// view are shown, not run: the editor disables their behaviours, so pre-placed launchers of an
// opened level do not fire.
//
// Input: in a scene with a DebugGuiSystem, a left press paints the cell under the pointer with
// the chosen brush and a right press erases its first record, whether or not the pointer is
// over the panel (the panel does not take the mouse); Ctrl+Z undoes, Ctrl+Shift+Z (or Ctrl+Y)
// redoes, Ctrl+S saves, the wheel zooms and a middle drag pans. Every one of these is also a
// method, so tests and tools drive the editor with no window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/MapData.h"
#include "Core/PathFind.h"
#include "Core/Tilemap.h"
#include "EditorDocument.h"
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
    using SaveResult = EditorDocument::SaveResult;

    void Reflect(engine::FieldVisitor& v) override { v.Field("Scale", Scale); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // The level being drawn and what the document knows of it; edits go through the methods
    // below, which keep the view in step.
    const EditorDocument& Document() const { return m_Document; }
    const Core::MapData& MapData() const { return m_Document.MapData(); }

    // --- the level and its view -----------------------------------------------------------
    // A fresh grid from the level, kept in Tilemap and in the registry, with every record
    // applied in list order.
    void Temp(const Core::MapData& mapData);
    void LoadTile(const Core::TileData& tileData);
    // Clears the view and builds it again from the level.
    void Rebuild();

    // --- brushes and the pointer ----------------------------------------------------------
    // An index into EditorDocument::Brushes; any other is ignored.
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
    // "SpawnWall", "ClearTiles", "Save", "Undo", "Redo", and "Overwrite" and "Cancel" while a
    // save waits for confirmation; false for any other label.
    bool PressButton(std::string_view label);
    void SpawnWall();
    void ClearTiles();
    // Saves the document and shows the outcome in the panel. A save that would replace a level
    // file other than the one opened or last saved here writes nothing and asks in the panel
    // first: ConfirmOverwrite saves, CancelOverwrite keeps the file.
    SaveResult Save();
    SaveResult ConfirmOverwrite();
    void CancelOverwrite();
    bool AwaitingOverwrite() const { return !m_PendingOverwrite.empty(); }
    void SetName(std::string name);
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    void SetInitialMana(std::int32_t mana);

    bool Undo();
    bool Redo();

    // Path arrows of the level as it stands (off by default).
    void SetPathVisible(bool visible);
    bool PathVisible() const { return m_PathVisible; }

    // Opens a level file into the document (see EditorDocument::Open) and frames it.
    bool Open(const std::filesystem::path& path);
    bool OpenText(std::string_view text, std::string_view fileName);

    // Draws the panel (the debug GUI system calls it every frame).
    void DrawPanel(engine::DebugGui& gui);
    // Puts the main camera over the map, beside the panel, at the largest zoom step that shows
    // all of it.
    void FrameCamera();

    // The panel's scale.
    float Scale = 2.0f;

    engine::Handle<::Map> Map;
    std::unique_ptr<Core::Tilemap> Tilemap;

private:
    // Redraws after an edit unless it was refused; true when the level changed.
    bool Show(EditorDocument::Outcome outcome);
    // When `happened`, rebuilds the view and the fields from the document and frames the map if
    // asked or if its size changed; returns `happened`.
    bool Redraw(bool happened, bool frame = false);
    void SyncFields();
    SaveResult SaveNow();
    void HandleShortcuts(engine::DebugGui& gui);
    void HandleCamera(engine::DebugGui& gui);

    EditorDocument m_Document;
    std::int32_t m_Select = 0;
    std::unique_ptr<PathFind> m_PathFind;
    // Grids replaced during this frame: buildings that are being destroyed still point into
    // them until the end of the frame.
    std::vector<std::unique_ptr<Core::Tilemap>> m_Retired;
    std::string m_LastMessage;
    // The file a save waits to replace until the panel confirms it.
    std::filesystem::path m_PendingOverwrite;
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
