// The level the map editor is drawing, apart from any scene or window.
//
// It holds the level record (MapData), applies the brushes and the panel's buttons and fields
// to it, keeps the undo and redo history, checks level names and what the level lacks, and
// opens and saves level files. Every change is an edit: it reports whether it was refused,
// left the level as it was, or changed it; only changes enter the history. A view over the
// document (CreateMapGUI) redraws after every edit that was not refused.
//
// Saving writes Name + ".json" into "Resources/Config/Map" under the application data folder
// through a temporary file renamed over the old one. The name must be a safe file name (see
// UnsafeNameReason); any other is refused and nothing is written. A ".json" ending typed into
// the name is dropped, so it is not doubled. Failures are logged as info and change nothing
// else. The document remembers the file it was opened from or last saved to, so a view can ask
// before a save replaces any other file (SaveWouldReplace).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/LevelProblem.h"
#include "Core/MapData.h"

class EditorDocument {
public:
    static constexpr std::string_view LevelFolder = "Resources/Config/Map";
    static constexpr std::size_t MaxNameLength = 64;
    static constexpr std::size_t MaxUndo = 256;
    static constexpr std::int32_t NewHeight = 11;
    static constexpr std::int32_t NewWidth = 19;
    static constexpr std::int32_t NewInitialMana = 300;
    static constexpr std::int32_t HeartBuildingId = Core::TileData::HeartBuildingId;
    // The brushes by index.
    static constexpr std::array<const char*, 4> Brushes{"Wall", "SpawnPoint", "Road", "Heart"};
    enum Brush : std::int32_t { Wall = 0, SpawnPoint = 1, Road = 2, Heart = 3 };

    // What an edit did. A refused edit (off the grid, a building in the way, nothing to undo)
    // leaves even the view alone; an unchanged one is still redrawn.
    enum class Outcome { Refused, Unchanged, Changed };

    struct SaveResult {
        bool Saved = false;
        std::filesystem::path Path;
        // What was logged: the failure, or where the level went.
        std::string Message;
    };

    // A new level: NewHeight x NewWidth, named "Map", NewInitialMana and no tile records.
    EditorDocument();

    const Core::MapData& MapData() const { return m_MapData; }

    // --- edits ----------------------------------------------------------------------------
    // `occupied`: the cell already holds a building, as the view placed it. Wall and heart
    // never stack on one; that is refused. A cell without a record gets one first.
    Outcome Paint(std::int32_t x, std::int32_t y, std::int32_t brush, bool occupied);
    // Removes the first record of the cell: its content and building together.
    Outcome Erase(std::int32_t x, std::int32_t y);
    // Wall records round the whole border, whatever the border cells hold already.
    Outcome SpawnWall();
    Outcome ClearTiles();
    // A trailing ".json" (any letter case) is dropped: it is the file's ending, not the name's.
    Outcome SetName(std::string name);
    // Sizes are kept within 1..LevelFile::MaxSide and to at most LevelFile::MaxCells cells;
    // records left outside the grid go.
    Outcome SetWidth(std::int32_t width);
    Outcome SetHeight(std::int32_t height);
    Outcome SetInitialMana(std::int32_t mana);

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_Undo.empty(); }
    bool CanRedo() const { return !m_Redo.empty(); }

    // --- validation -----------------------------------------------------------------------
    // What the level lacks to be played: no spawn point, no destination.
    std::vector<std::string> Warnings() const;
    // The checker's problems of the level last opened (or of the attempt), also logged.
    const std::vector<Core::LevelProblem>& Problems() const { return m_Problems; }
    // Why a name cannot be a level file name, or none for a safe one: letters, digits, '-',
    // '_' and at most one dot (not first or last), 1 to MaxNameLength characters, not a
    // reserved device name.
    static std::optional<std::string> UnsafeNameReason(std::string_view name);

    // --- files ----------------------------------------------------------------------------
    // Where a level of this name is saved (the name unchecked).
    static std::filesystem::path PathFor(std::string_view name);
    // Whether a level of this name is already in the level folder, so saving would replace it.
    static bool Exists(std::string_view name);
    // Where Save would write.
    std::filesystem::path SavePath() const { return PathFor(m_MapData.Name); }
    // Saving would replace a level file other than the one this document was opened from or
    // last saved to.
    bool SaveWouldReplace() const;
    SaveResult Save() const;

    // Opens a level file: its checker problems are kept (Problems) and logged. A level whose
    // size can be read is edited as read, errors and all, so they can be fixed, with a fresh
    // history; otherwise the level stays as it was. False when the file cannot be read or its
    // size is unusable.
    bool Open(const std::filesystem::path& path);
    bool OpenText(std::string_view text, std::string_view fileName);

private:
    // Keeps the level as it was for undo when `change` altered it.
    template <class Change>
    Outcome Edit(Change&& change);
    // Moves the level onto `to` and takes the last of `from` in its place.
    bool Step(std::vector<Core::MapData>& from, std::vector<Core::MapData>& to);

    Core::MapData m_MapData;
    std::vector<Core::MapData> m_Undo;
    std::vector<Core::MapData> m_Redo;
    std::vector<Core::LevelProblem> m_Problems;
    // The file opened or last saved; empty for a new level.
    mutable std::filesystem::path m_OwnFile;
};
