#include "CreateMapGUI.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL_scancode.h>
#include <imgui.h>

#include "Constant/Game.h"
#include "Core/Building/Building.h"
#include "Core/Extension.h"
#include "Core/LevelFile.h"
#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "Map.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(CreateMapGUI)

namespace {

using Core::TileContentType;
using Core::TileData;

constexpr int MinPPU = 8;
constexpr int MaxPPU = 256;

// A name is quoted in messages with control characters made visible, so a hostile name
// cannot forge log lines.
std::string Printable(std::string_view text)
{
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    return out;
}

bool IsReservedDeviceName(std::string_view stem)
{
    std::string upper;
    for (char c : stem) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (upper == name) return true;
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' && upper[3] <= '9')
        return true;
    return false;
}

} // namespace

// --- lifecycle ------------------------------------------------------------------------------

void CreateMapGUI::Awake()
{
    // The catalogue may already be loaded (a tool scene next to the game, or tests); loading
    // it twice would only report every id as a duplicate.
    if (Constant::Game::BuildingDataDic.Count() == 0) Constant::Game::LoadBuildingData();
    MapData = Core::MapData{};
    MapData.Height = NewHeight;
    MapData.Width = NewWidth;
    MapData.Name = "Map";
    MapData.InitialMana = NewInitialMana;
    Map = GetScene().FindObjectOfType<::Map>();
    if (!Map) engine::Log::Error("The map editor found no map view in its scene; the level is edited unseen.");
    Rebuild();
    SyncFields();
    FrameCamera();
}

void CreateMapGUI::OnEnable()
{
    if (m_Subscribed) return;
    if (auto* gui = GetScene().GetSystem<engine::DebugGuiSystem>()) {
        gui->Panels().Subscribe(engine::Delegate<void(engine::DebugGui&)>::Bind<&CreateMapGUI::DrawPanel>(this));
        m_Subscribed = true;
    }
}

void CreateMapGUI::OnDisable()
{
    if (!m_Subscribed) return;
    if (auto* gui = GetScene().GetSystem<engine::DebugGuiSystem>())
        gui->Panels().Unsubscribe(engine::Delegate<void(engine::DebugGui&)>::Bind<&CreateMapGUI::DrawPanel>(this));
    m_Subscribed = false;
}

void CreateMapGUI::OnDestroy()
{
    if (GameEntry::Tilemap() == Tilemap.get()) GameEntry::SetTilemap(nullptr);
    if (::Map* map = Map.Get()) {
        if (map->PathFindSource) map->PathFindSource = nullptr;
    }
}

void CreateMapGUI::Update()
{
    // The previous frame's destroyed buildings are gone by now.
    m_Retired.clear();
    auto* system = GetScene().GetSystem<engine::DebugGuiSystem>();
    if (system == nullptr || !system->Gui().FrameOpen()) return;
    engine::DebugGui& gui = system->Gui();
    HandleShortcuts(gui);
    // The panel does not take the mouse: a press on it also paints the cell beneath.
    if (gui.MouseClicked(0)) PaintAtScreen(gui.MousePosition());
    else if (gui.MouseClicked(1)) EraseAtScreen(gui.MousePosition());
    HandleCamera(gui);
}

void CreateMapGUI::HandleShortcuts(engine::DebugGui& gui)
{
    // A text field keeps its own undo and its keys.
    if (gui.WantTextInput()) return;
    for (const engine::DebugGui::KeyPress& key : gui.KeyPresses()) {
        if (!key.ctrl) continue;
        if (key.scancode == SDL_SCANCODE_Z) {
            if (key.shift) Redo();
            else Undo();
        } else if (key.scancode == SDL_SCANCODE_Y) {
            Redo();
        } else if (key.scancode == SDL_SCANCODE_S) {
            Save();
        }
    }
}

void CreateMapGUI::HandleCamera(engine::DebugGui& gui)
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    const engine::Vec2 mouse = gui.MousePosition();
    if (camera != nullptr && !gui.WantCaptureMouse()) {
        if (gui.MouseDown(2) && !gui.MouseClicked(2)) {
            const float ppu = camera->PixelsPerUnit();
            if (ppu > 0 && (mouse.x != m_LastMouse.x || mouse.y != m_LastMouse.y)) {
                camera->GetTransform().Translate({-(mouse.x - m_LastMouse.x) / ppu, (mouse.y - m_LastMouse.y) / ppu, 0});
                m_CameraMoved = true;
            }
        }
        const float wheel = gui.MouseWheel();
        if (wheel != 0.0f) {
            if (auto* pixelPerfect = camera->GetGameObject().GetComponent<engine::PixelPerfectCamera>()) {
                const int ppu = std::clamp(pixelPerfect->AssetsPPU() + (wheel > 0 ? 4 : -4), MinPPU, MaxPPU);
                pixelPerfect->SetAssetsPPU(ppu);
                m_CameraMoved = true;
            }
        }
    }
    m_LastMouse = mouse;
}

// --- the level and its view -----------------------------------------------------------------

void CreateMapGUI::Temp(const Core::MapData& mapData)
{
    if (Tilemap) m_Retired.push_back(std::move(Tilemap));
    Tilemap = std::make_unique<Core::Tilemap>(mapData.Height, mapData.Width);
    GameEntry::SetTilemap(Tilemap.get());
    for (const TileData& tileData : mapData.Tiles) LoadTile(tileData);
}

void CreateMapGUI::LoadTile(const TileData& tileData)
{
    Tilemap->SetTileContent(tileData.X, tileData.Y, tileData.ContentType);
    if (tileData.BuildingId == TileData::NoBuilding) return;
    Core::Tile* tile = Tilemap->Tile(tileData.X, tileData.Y);
    // An opened level may hold records off the grid or ids the catalogue lacks; the checker
    // has reported them, the view shows the rest.
    if (tile == nullptr) return;
    const Core::BuildingData* entry = Constant::Game::BuildingDataDic.Find(tileData.BuildingId);
    if (entry == nullptr) {
        engine::Log::Error("Building " + std::to_string(tileData.BuildingId) + " is not in the building catalogue");
        return;
    }
    ::Map* map = Map.Get();
    if (map == nullptr) return;
    Core::Building* building = map->CreateBuilding(*entry, TileExtension::WorldPos(*tile),
        Core::Extension::ToDegree(tileData.BuildingDirection));
    if (building == nullptr) return; // the map view has logged why
    building->OnInit(tile, tileData.BuildingDirection, entry, true);
    // Shown, not played: a launcher must not fire in the editor.
    building->SetEnabled(false);
    Tilemap->SetBuilding(*tile, building, entry);
}

void CreateMapGUI::Rebuild()
{
    ::Map* map = Map.Get();
    if (map != nullptr) map->ClearAll();
    Temp(MapData);
    if (map == nullptr) return;
    map->SetTilemap(*Tilemap);
    map->CreateGroundTile();
    if (m_PathVisible) {
        m_PathFind = std::make_unique<PathFind>();
        m_PathFind->SetTilemap(*Tilemap);
        m_PathFind->Find();
        const PathFind* pathFind = m_PathFind.get();
        map->PathFindSource = [pathFind] { return pathFind; };
        map->CreatePath();
        map->UpdatePath(*m_PathFind);
        map->SetPathVisible(true);
    }
}

template <class Change>
bool CreateMapGUI::Edit(Change&& change)
{
    Core::MapData before = MapData;
    change();
    const bool changed = !(MapData == before);
    if (changed) {
        m_Undo.push_back(std::move(before));
        if (m_Undo.size() > MaxUndo) m_Undo.erase(m_Undo.begin());
        m_Redo.clear();
    }
    Rebuild();
    SyncFields();
    return changed;
}

// --- brushes --------------------------------------------------------------------------------

void CreateMapGUI::SelectBrush(std::int32_t index)
{
    if (index >= 0 && index < static_cast<std::int32_t>(Selections.size())) m_Select = index;
}

bool CreateMapGUI::PaintTile(std::int32_t x, std::int32_t y)
{
    if (!Tilemap) return false;
    const Core::Tile* tile = Tilemap->Tile(x, y);
    if (tile == nullptr) return false;
    // Wall and heart never stack on a building; that case leaves even the view alone.
    const bool occupied = tile->Building != nullptr;
    TileData* existing = MapData.GetTileData(x, y);
    if ((m_Select == 0 || m_Select == 3) && occupied && existing != nullptr) return false;
    return Edit([&] {
        TileData* record = MapData.GetTileData(x, y);
        if (record == nullptr) {
            TileData fresh;
            fresh.X = x;
            fresh.Y = y;
            MapData.Tiles.push_back(fresh);
            record = &MapData.Tiles.back();
        }
        switch (m_Select) {
        case 0:
            if (!occupied) record->BuildingId = TileData::WallBuildingId;
            break;
        case 1:
            record->ContentType = TileContentType::SpawnPoint;
            break;
        case 2:
            record->ContentType = TileContentType::Road;
            break;
        case 3:
            if (!occupied) {
                record->ContentType = TileContentType::Destination;
                record->BuildingId = HeartBuildingId;
            }
            break;
        default:
            break;
        }
    });
}

bool CreateMapGUI::EraseTile(std::int32_t x, std::int32_t y)
{
    if (!Tilemap || Tilemap->Tile(x, y) == nullptr) return false;
    const TileData* record = MapData.GetTileData(x, y);
    if (record == nullptr) return false;
    const auto index = record - MapData.Tiles.data();
    return Edit([&] { MapData.Tiles.erase(MapData.Tiles.begin() + index); });
}

bool CreateMapGUI::PaintAt(engine::Vec3 world)
{
    if (!Tilemap) return false;
    const Core::Tile* tile = TileExtension::GetTileByWorldPos(*Tilemap, world);
    return tile != nullptr && PaintTile(tile->X(), tile->Y());
}

bool CreateMapGUI::EraseAt(engine::Vec3 world)
{
    if (!Tilemap) return false;
    const Core::Tile* tile = TileExtension::GetTileByWorldPos(*Tilemap, world);
    return tile != nullptr && EraseTile(tile->X(), tile->Y());
}

bool CreateMapGUI::PaintAtScreen(engine::Vec2 screen)
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    return camera != nullptr && PaintAt(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

bool CreateMapGUI::EraseAtScreen(engine::Vec2 screen)
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    return camera != nullptr && EraseAt(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

// --- buttons and fields ---------------------------------------------------------------------

bool CreateMapGUI::PressButton(std::string_view label)
{
    if (label == "SpawnWall") SpawnWall();
    else if (label == "ClearTiles") ClearTiles();
    else if (label == "Save") Save();
    else if (label == "Undo") Undo();
    else if (label == "Redo") Redo();
    else return false;
    return true;
}

void CreateMapGUI::SpawnWall()
{
    Edit([&] { Core::MapData::AddWalls(MapData); });
}

void CreateMapGUI::ClearTiles()
{
    Edit([&] { MapData.Tiles.clear(); });
}

void CreateMapGUI::SetName(std::string name)
{
    Edit([&] { MapData.Name = std::move(name); });
}

void CreateMapGUI::SetWidth(std::int32_t width)
{
    width = std::clamp(width, 1, Core::LevelFile::MaxSide);
    const bool resized = width != MapData.Width;
    Edit([&] {
        MapData.Width = width;
        std::erase_if(MapData.Tiles, [&](const TileData& t) { return t.X >= width; });
    });
    if (resized) FrameCamera();
}

void CreateMapGUI::SetHeight(std::int32_t height)
{
    height = std::clamp(height, 1, Core::LevelFile::MaxSide);
    const bool resized = height != MapData.Height;
    Edit([&] {
        MapData.Height = height;
        std::erase_if(MapData.Tiles, [&](const TileData& t) { return t.Y >= height; });
    });
    if (resized) FrameCamera();
}

void CreateMapGUI::SetInitialMana(std::int32_t mana)
{
    Edit([&] { MapData.InitialMana = mana; });
}

void CreateMapGUI::Restore(Core::MapData mapData)
{
    const bool resized = mapData.Width != MapData.Width || mapData.Height != MapData.Height;
    MapData = std::move(mapData);
    Rebuild();
    SyncFields();
    if (resized) FrameCamera();
}

bool CreateMapGUI::Undo()
{
    if (m_Undo.empty()) return false;
    m_Redo.push_back(MapData);
    Core::MapData previous = std::move(m_Undo.back());
    m_Undo.pop_back();
    Restore(std::move(previous));
    return true;
}

bool CreateMapGUI::Redo()
{
    if (m_Redo.empty()) return false;
    m_Undo.push_back(MapData);
    Core::MapData next = std::move(m_Redo.back());
    m_Redo.pop_back();
    Restore(std::move(next));
    return true;
}

void CreateMapGUI::SetPathVisible(bool visible)
{
    if (visible == m_PathVisible) return;
    m_PathVisible = visible;
    if (!visible) {
        if (::Map* map = Map.Get()) {
            map->SetPathVisible(false);
            map->PathFindSource = nullptr;
        }
    }
    Rebuild();
    if (!visible) m_PathFind.reset();
}

void CreateMapGUI::SyncFields()
{
    m_NameField = MapData.Name;
    m_WidthField = MapData.Width;
    m_HeightField = MapData.Height;
    m_ManaField = MapData.InitialMana;
}

// --- files ----------------------------------------------------------------------------------

std::optional<std::string> CreateMapGUI::UnsafeNameReason(std::string_view name)
{
    if (name.empty()) return "the name is empty";
    if (name.size() > MaxNameLength) return "the name is longer than " + std::to_string(MaxNameLength) + " characters";
    std::size_t dots = 0;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool ascii = u < 0x80;
        if (c == '.') ++dots;
        else if (!(ascii && (std::isalnum(u) || c == '-' || c == '_')))
            return "only letters, digits, '-', '_' and one '.' may be used";
    }
    if (dots > 1) return "more than one '.'";
    if (name.front() == '.' || name.back() == '.') return "a '.' may not start or end the name";
    const std::string_view stem = name.substr(0, name.find('.'));
    if (IsReservedDeviceName(stem)) return "'" + std::string(stem) + "' is a reserved device name";
    return std::nullopt;
}

std::filesystem::path CreateMapGUI::SavePath() const
{
    return engine::Files::ApplicationDataPath() / std::filesystem::path(LevelFolder) / (MapData.Name + ".json");
}

std::vector<std::string> CreateMapGUI::Warnings() const
{
    bool spawn = false, destination = false;
    for (const TileData& tile : MapData.Tiles) {
        spawn = spawn || tile.ContentType == TileContentType::SpawnPoint;
        destination = destination || tile.ContentType == TileContentType::Destination;
    }
    std::vector<std::string> warnings;
    if (!spawn) warnings.emplace_back("no spawn point; no enemies will come");
    if (!destination) warnings.emplace_back("no destination; enemies have nowhere to go");
    return warnings;
}

CreateMapGUI::SaveResult CreateMapGUI::Save()
{
    SaveResult result;
    const std::string shown = "'" + Printable(MapData.Name) + "'";
    if (auto reason = UnsafeNameReason(MapData.Name)) {
        result.Message = "Level name " + shown + " is not a safe file name (" + *reason + "); nothing was saved.";
        engine::Log::Info(result.Message);
        m_LastMessage = result.Message;
        return result;
    }
    for (const std::string& warning : Warnings()) engine::Log::Warning("Level " + shown + ": " + warning);
    result.Path = SavePath();
    if (auto error = engine::Files::WriteAtomic(result.Path, Core::LevelFile::Write(MapData))) {
        result.Message = "Saving level " + shown + " failed: " + *error;
        engine::Log::Info(result.Message);
    } else {
        result.Saved = true;
        result.Message = "Saved level " + shown + " to " + result.Path.string();
        engine::Log::Info(result.Message);
    }
    m_LastMessage = result.Message;
    return result;
}

bool CreateMapGUI::Open(const std::filesystem::path& path)
{
    std::optional<std::string> text = engine::Files::ReadText(path);
    if (!text) {
        m_Problems = {{Core::LevelProblemSeverity::Error, path.string() + ": cannot be read"}};
        engine::Log::Error(m_Problems.front().Message);
        return false;
    }
    if (!OpenText(*text, path.filename().string())) return false;
    // A level without a name is saved back under its own file name.
    if (MapData.Name.empty() && !UnsafeNameReason(path.stem().string())) {
        MapData.Name = path.stem().string();
        SyncFields();
    }
    return true;
}

bool CreateMapGUI::OpenText(std::string_view text, std::string_view fileName)
{
    Core::LevelParseResult parsed = Core::LevelFile::Parse(text, fileName);
    m_Problems = std::move(parsed.Problems);
    for (const Core::LevelProblem& problem : m_Problems) {
        if (problem.Severity == Core::LevelProblemSeverity::Error) engine::Log::Error(problem.Message);
        else engine::Log::Warning(problem.Message);
    }
    const Core::MapData& map = parsed.Map;
    const bool sized = map.Width >= 1 && map.Height >= 1 && map.Width <= Core::LevelFile::MaxSide
                       && map.Height <= Core::LevelFile::MaxSide;
    if (!sized) return false;
    MapData = parsed.Map;
    m_Undo.clear();
    m_Redo.clear();
    Rebuild();
    SyncFields();
    FrameCamera();
    return true;
}

// --- panel and camera -----------------------------------------------------------------------

void CreateMapGUI::FrameCamera()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const float roomWidth = std::max(static_cast<float>(camera->PixelWidth()) - m_PanelWidth, 64.0f);
    const float roomHeight = static_cast<float>(camera->PixelHeight());
    if (auto* pixelPerfect = camera->GetGameObject().GetComponent<engine::PixelPerfectCamera>()) {
        // The largest zoom step at which the whole map fits beside the panel.
        const float fit = std::min(roomWidth / static_cast<float>(MapData.Width), roomHeight / static_cast<float>(MapData.Height));
        pixelPerfect->SetAssetsPPU(std::clamp(static_cast<int>(fit) / 4 * 4, MinPPU, 96));
    }
    const float ppu = camera->PixelsPerUnit();
    // The map sits centred in the room right of the panel.
    const float shift = ppu > 0 ? m_PanelWidth * 0.5f / ppu : 0.0f;
    engine::Transform& transform = camera->GetTransform();
    const engine::Vec3 p = transform.Position();
    transform.SetPosition({(static_cast<float>(MapData.Width) - 1.0f) * 0.5f * TileExtension::CellSize - shift,
        (static_cast<float>(MapData.Height) - 1.0f) * 0.5f * TileExtension::CellSize, p.z});
}

void CreateMapGUI::DrawPanel(engine::DebugGui& gui)
{
    engine::DebugGui::BeginPanel("CreateMapGUI", Scale);

    // The brushes as a selection grid of two columns.
    const float cell = ImGui::CalcTextSize("SpawnPoint").x + 8 * Scale;
    for (std::size_t i = 0; i < Selections.size(); ++i) {
        if (i % 2 == 1) ImGui::SameLine();
        if (gui.Selectable(Selections[i], m_Select == static_cast<std::int32_t>(i), {cell, 0}))
            m_Select = static_cast<std::int32_t>(i);
    }
    for (const char* label : {"SpawnWall", "ClearTiles", "Save"})
        if (gui.Button(label)) PressButton(label);

    ImGui::Separator();
    ImGui::PushItemWidth(cell * 1.5f);
    // While a field has the keyboard ImGui keeps the typed text itself, so a change made
    // meanwhile (a paint) does not lose it; edits count when the field lets go.
    gui.InputText("Name", m_NameField);
    if (engine::DebugGui::ItemDeactivatedAfterEdit()) SetName(m_NameField);
    struct IntField {
        const char* label;
        int* value;
        void (CreateMapGUI::*apply)(std::int32_t);
    };
    for (const IntField& field : {IntField{"Width", &m_WidthField, &CreateMapGUI::SetWidth},
             IntField{"Height", &m_HeightField, &CreateMapGUI::SetHeight},
             IntField{"InitialMana", &m_ManaField, &CreateMapGUI::SetInitialMana}}) {
        if (gui.InputInt(field.label, *field.value)) (this->*field.apply)(*field.value);
    }
    ImGui::PopItemWidth();

    ImGui::BeginDisabled(!CanUndo());
    if (gui.Button("Undo")) Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!CanRedo());
    if (gui.Button("Redo")) Redo();
    ImGui::EndDisabled();
    bool path = m_PathVisible;
    if (gui.Checkbox("Path arrows", path)) SetPathVisible(path);

    const ImVec4 warningColor(1.0f, 0.8f, 0.2f, 1.0f);
    const ImVec4 errorColor(1.0f, 0.35f, 0.35f, 1.0f);
    // Long lines wrap at a fixed width, so the panel does not grow over the map.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + cell * 2.5f);
    for (const std::string& warning : Warnings()) ImGui::TextColored(warningColor, "%s", warning.c_str());
    for (const Core::LevelProblem& problem : m_Problems)
        ImGui::TextColored(problem.Severity == Core::LevelProblemSeverity::Error ? errorColor : warningColor, "%s",
            problem.Message.c_str());
    if (!m_LastMessage.empty()) ImGui::TextUnformatted(m_LastMessage.c_str());
    ImGui::PopTextWrapPos();

    const float width = ImGui::GetWindowWidth() * ImGui::GetIO().DisplayFramebufferScale.x;
    engine::DebugGui::EndPanel();

    // Frame the map beside the panel as its width becomes known, until the user moves the
    // camera.
    if (!m_CameraMoved && std::abs(width - m_PanelWidth) > 1.0f) {
        m_PanelWidth = width;
        FrameCamera();
    }
}
