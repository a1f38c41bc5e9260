/*
 * Lets the user edit a level inside a running scene: mouse presses, shortcuts and panel widgets
 * are turned into calls on m_Document, which holds the level and its undo steps. When the document
 * accepts a call, Show or Redraw throws the grid and its buildings away and builds them again from
 * MapData(), so the view is derived and holds no edits of its own. Update handles the input of an
 * open GUI frame, while DrawPanel runs through the GUI system's panel event as long as the
 * component is subscribed. Saving over an existing file takes a second, confirming step.
 */
#include "CreateMapGUI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL_scancode.h>
#include <imgui.h>

#include "Constant/Game.h"
#include "Core/Building/Building.h"
#include "Core/Extension.h"
#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "Map.h"
#include "engine/core/Log.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

REFRACT_REGISTER_COMPONENT(CreateMapGUI)

namespace {

using Core::TileData;

// Limits of the wheel zoom in pixels per world unit. FrameCamera shares the lower one but stops at
// 96 above.
constexpr int MinPPU = 8;
constexpr int MaxPPU = 256;

} // namespace

// --- lifecycle ------------------------------------------------------------------------------

void CreateMapGUI::Awake()
{
    // The catalogue may already be loaded (a tool scene next to the game, or tests); loading
    // it twice would only report every id as a duplicate.
    if (Constant::Game::BuildingDataDic.Count() == 0) Constant::Game::LoadBuildingData();
    // Looked up before the first Redraw, which needs the view to show anything. Without it the
    // grid is still built, so painting by cell keeps working.
    Map = GetScene().FindObjectOfType<::Map>();
    if (!Map) engine::Log::Error("The map editor found no map view in its scene; the level is edited unseen.");
    Redraw(true);
}

void CreateMapGUI::OnEnable()
{
    // Keeps a repeated enable from drawing the panel twice. Without a GUI system the flag stays
    // false, so a later enable tries again.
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
    // Clears the shared pointer only while it still names this editor's grid; a grid set by
    // someone else since then is left alone.
    if (GameEntry::Tilemap() == Tilemap.get()) GameEntry::SetTilemap(nullptr);
    if (::Map* map = Map.Get()) {
        // The callback returns a raw pointer to m_PathFind, which dies with this component while
        // the map view may live on.
        if (map->PathFindSource) map->PathFindSource = nullptr;
    }
}

void CreateMapGUI::Update()
{
    // The previous frame's destroyed buildings are gone by now.
    m_Retired.clear();
    auto* system = GetScene().GetSystem<engine::DebugGuiSystem>();
    // Without an open GUI frame there is no input to read, so the whole step is skipped.
    if (system == nullptr || !system->Gui().FrameOpen()) return;
    engine::DebugGui& gui = system->Gui();
    HandleShortcuts(gui);
    // The panel does not take the mouse: a press on it also paints the cell beneath.
    if (gui.MouseClicked(0))
        PaintAtScreen(gui.MousePosition());
    else if (gui.MouseClicked(1))
        EraseAtScreen(gui.MousePosition());
    // Comes after painting, so a press hits the cell seen under the pointer before this frame's
    // pan or zoom moves the view.
    HandleCamera(gui);
}

void CreateMapGUI::HandleShortcuts(engine::DebugGui& gui)
{
    // A text field keeps its own undo and its keys.
    if (gui.WantTextInput()) return;
    for (const engine::DebugGui::KeyPress& key : gui.KeyPresses()) {
        if (!key.ctrl) continue;
        // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. Scancodes name key positions, not letters,
        // so on a layout with Y and Z swapped the keys follow the position.
        if (key.scancode == SDL_SCANCODE_Z) {
            if (key.shift)
                Redo();
            else
                Undo();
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
                // Moves the camera against the pointer so that the map follows the drag. Screen y
                // grows downwards, hence the different sign. At 32 pixels per unit, a drag of 64
                // pixels to the right moves the camera 2 units left.
                camera->GetTransform().Translate({-(mouse.x - m_LastMouse.x) / ppu, (mouse.y - m_LastMouse.y) / ppu, 0});
                // Ends the automatic framing in DrawPanel, which would otherwise undo the user's
                // view when the panel changes its width.
                m_CameraMoved = true;
            }
        }
        const float wheel = gui.MouseWheel();
        if (wheel != 0.0f) {
            if (auto* pixelPerfect = camera->GetGameObject().GetComponent<engine::PixelPerfectCamera>()) {
                // One step of 4 per frame whatever the wheel distance: 64 becomes 68 or 60, and
                // 254 stops at 256.
                const int ppu = std::clamp(pixelPerfect->AssetsPPU() + (wheel > 0 ? 4 : -4), MinPPU, MaxPPU);
                pixelPerfect->SetAssetsPPU(ppu);
                m_CameraMoved = true;
            }
        }
    }
    // Updated even while the panel has the mouse, so a drag continued over the map starts from the
    // latest position and does not jump.
    m_LastMouse = mouse;
}

// --- the level and its view -----------------------------------------------------------------

void CreateMapGUI::Temp(const Core::MapData& mapData)
{
    // Buildings destroyed by this rebuild are still around until the frame ends and refer to their
    // tiles, so the old grid is kept until the next Update. It is a list because one frame can
    // rebuild several times.
    if (Tilemap) m_Retired.push_back(std::move(Tilemap));
    Tilemap = std::make_unique<Core::Tilemap>(mapData.Height, mapData.Width);
    GameEntry::SetTilemap(Tilemap.get());
    for (const TileData& tileData : mapData.Tiles) LoadTile(tileData);
}

void CreateMapGUI::LoadTile(const TileData& tileData)
{
    // The ground is set before any building check, so a tile whose building cannot be shown still
    // gets its content.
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
    Core::Building* building =
        map->CreateBuilding(*entry, TileExtension::WorldPos(*tile), Core::Extension::ToDegree(tileData.BuildingDirection));
    if (building == nullptr) return; // the map view has logged why
    building->OnInit(tile, tileData.BuildingDirection, entry, true);
    // Shown, not played: a launcher must not fire in the editor.
    building->SetEnabled(false);
    // Reached only when the building really exists. After any earlier return the tile has none,
    // which PaintTile then reports to the document.
    Tilemap->SetBuilding(*tile, building, entry);
}

void CreateMapGUI::Rebuild()
{
    ::Map* map = Map.Get();
    // The old buildings go first, while the grid they stand on is still in place.
    if (map != nullptr) map->ClearAll();
    Temp(MapData());
    if (map == nullptr) return;
    map->SetTilemap(*Tilemap);
    map->CreateGroundTile();
    if (m_PathVisible) {
        // This frees the previous finder while the map view's callback still returns it, so the
        // callback must be replaced below before anything asks for the path.
        m_PathFind = std::make_unique<PathFind>();
        m_PathFind->SetTilemap(*Tilemap);
        // The search has to run on the finished grid, after Temp has placed the buildings, and
        // before the arrows are updated from its result.
        m_PathFind->Find();
        const PathFind* pathFind = m_PathFind.get();
        map->PathFindSource = [pathFind] { return pathFind; };
        map->CreatePath();
        map->UpdatePath(*m_PathFind);
        map->SetPathVisible(true);
    }
}

bool CreateMapGUI::Show(EditorDocument::Outcome outcome)
{
    // Refused leaves the view alone and gives false. Changed redraws and gives true. Any other
    // outcome redraws but still gives false. Redraw stands on the left so that it runs in each
    // case.
    return Redraw(outcome != EditorDocument::Outcome::Refused) && outcome == EditorDocument::Outcome::Changed;
}

bool CreateMapGUI::Redraw(bool happened, bool frame)
{
    if (!happened) return false;
    // Decided before Rebuild, which replaces the grid whose old size is compared here. Going from
    // 10 x 8 to 12 x 8 frames the camera again; painting a tile leaves it where it is.
    frame = frame || !Tilemap || Tilemap->Width() != MapData().Width || Tilemap->Height() != MapData().Height;
    Rebuild();
    SyncFields();
    if (frame) FrameCamera();
    return true;
}

// --- brushes --------------------------------------------------------------------------------

void CreateMapGUI::SelectBrush(std::int32_t index)
{
    // An index outside the brush list is ignored and the current brush stays.
    if (index >= 0 && index < static_cast<std::int32_t>(EditorDocument::Brushes.size())) m_Select = index;
}

bool CreateMapGUI::PaintTile(std::int32_t x, std::int32_t y)
{
    const Core::Tile* tile = Tilemap ? Tilemap->Tile(x, y) : nullptr;
    // Tells the document whether a building stands there in the view. This can differ from the
    // level's record, for example when the catalogue lacks the id.
    return Show(m_Document.Paint(x, y, m_Select, tile != nullptr && tile->Building != nullptr));
}

bool CreateMapGUI::EraseTile(std::int32_t x, std::int32_t y) { return Show(m_Document.Erase(x, y)); }

bool CreateMapGUI::PaintAt(engine::Vec3 world)
{
    if (!Tilemap) return false;
    // Positions round to the nearest tile centre: (2.6, 0.4) gives tile (3, 0). Off the grid there
    // is no tile and nothing is painted.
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
    // Overwrite and Cancel count as buttons only while a question is open; at other times they
    // give false like an unknown label.
    if (label == "SpawnWall")
        SpawnWall();
    else if (label == "ClearTiles")
        ClearTiles();
    else if (label == "Save")
        Save();
    else if (label == "Undo")
        Undo();
    else if (label == "Redo")
        Redo();
    else if (label == "Overwrite" && AwaitingOverwrite())
        ConfirmOverwrite();
    else if (label == "Cancel" && AwaitingOverwrite())
        CancelOverwrite();
    else
        return false;
    // Says that the button exists, not that pressing it changed or saved anything.
    return true;
}

void CreateMapGUI::SpawnWall() { Show(m_Document.SpawnWall()); }

void CreateMapGUI::ClearTiles() { Show(m_Document.ClearTiles()); }

void CreateMapGUI::SetName(std::string name) { Show(m_Document.SetName(std::move(name))); }

void CreateMapGUI::SetWidth(std::int32_t width) { Show(m_Document.SetWidth(width)); }

void CreateMapGUI::SetHeight(std::int32_t height) { Show(m_Document.SetHeight(height)); }

void CreateMapGUI::SetInitialMana(std::int32_t mana) { Show(m_Document.SetInitialMana(mana)); }

// True when a step was undone. A step that changes the map's size also frames the camera again,
// through Redraw.
bool CreateMapGUI::Undo() { return Redraw(m_Document.Undo()); }

bool CreateMapGUI::Redo() { return Redraw(m_Document.Redo()); }

void CreateMapGUI::SetPathVisible(bool visible)
{
    if (visible == m_PathVisible) return;
    m_PathVisible = visible;
    // The view lets go of the finder before the rebuild, and the finder itself is freed last, when
    // nothing refers to it.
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
    m_NameField = MapData().Name;
    m_WidthField = MapData().Width;
    m_HeightField = MapData().Height;
    m_ManaField = MapData().InitialMana;
}

// --- files ----------------------------------------------------------------------------------

CreateMapGUI::SaveResult CreateMapGUI::Save()
{
    // Nothing is written in this branch. The path is remembered as the open question, and the file
    // is replaced only by ConfirmOverwrite.
    if (m_Document.SaveWouldReplace()) {
        SaveResult asked;
        asked.Path = m_Document.SavePath();
        asked.Message = "A level file already exists at " + asked.Path.string() +
            ". Press \"Overwrite\" to replace it or \"Cancel\" to keep it.";
        m_PendingOverwrite = asked.Path;
        m_LastMessage = asked.Message;
        return asked;
    }
    return SaveNow();
}

// With no question open the remembered path is empty, so this normally acts like Save and asks
// first.
CreateMapGUI::SaveResult CreateMapGUI::ConfirmOverwrite()
{
    // Confirmed for one file only: after a rename the new target is asked about again.
    if (m_PendingOverwrite != m_Document.SavePath()) return Save();
    return SaveNow();
}

CreateMapGUI::SaveResult CreateMapGUI::SaveNow()
{
    // The question is closed before writing, so a failed save has to be started again from Save.
    m_PendingOverwrite.clear();
    SaveResult result = m_Document.Save();
    m_LastMessage = result.Message;
    return result;
}

void CreateMapGUI::CancelOverwrite()
{
    m_PendingOverwrite.clear();
    m_LastMessage = "Not saved; the existing file is kept.";
}

// Asks for framing in any case, since a newly opened level may have the same size as the last one.
bool CreateMapGUI::Open(const std::filesystem::path& path) { return Redraw(m_Document.Open(path), true); }

bool CreateMapGUI::OpenText(std::string_view text, std::string_view fileName)
{
    return Redraw(m_Document.OpenText(text, fileName), true);
}

// --- panel and camera -----------------------------------------------------------------------

void CreateMapGUI::FrameCamera()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) return;
    // At least 64 pixels are assumed, so a window narrower than the panel does not give a zero or
    // negative scale.
    const float roomWidth = std::max(static_cast<float>(camera->PixelWidth()) - m_PanelWidth, 64.0f);
    const float roomHeight = static_cast<float>(camera->PixelHeight());
    if (auto* pixelPerfect = camera->GetGameObject().GetComponent<engine::PixelPerfectCamera>()) {
        // The largest zoom step at which the whole map fits beside the panel.
        const float fit =
            std::min(roomWidth / static_cast<float>(MapData().Width), roomHeight / static_cast<float>(MapData().Height));
        // The integer division rounds down to a multiple of 4. A room of 1000 x 720 pixels and a
        // 15 x 10 map give a fit of 66.7, so 64. A fit below 8 is raised to 8, and such a map is
        // larger than the room.
        pixelPerfect->SetAssetsPPU(std::clamp(static_cast<int>(fit) / 4 * 4, MinPPU, 96));
    }
    // Read after the zoom is set, because the shift below is measured in world units at the new
    // scale.
    const float ppu = camera->PixelsPerUnit();
    // The map sits centred in the room right of the panel.
    const float shift = ppu > 0 ? m_PanelWidth * 0.5f / ppu : 0.0f;
    engine::Transform& transform = camera->GetTransform();
    const engine::Vec3 p = transform.Position();
    // Tile centres lie on whole coordinates, so 15 columns have their middle at 7, not 7.5. A
    // panel of 320 pixels at 64 per unit shifts by 2.5, putting the camera at x = 4.5 and the map
    // to the right.
    transform.SetPosition({(static_cast<float>(MapData().Width) - 1.0f) * 0.5f * TileExtension::CellSize - shift,
        (static_cast<float>(MapData().Height) - 1.0f) * 0.5f * TileExtension::CellSize, p.z});
}

void CreateMapGUI::DrawPanel(engine::DebugGui& gui)
{
    engine::DebugGui::BeginPanel("CreateMapGUI", Scale);

    // The brushes as a selection grid of two columns.
    const float cell = ImGui::CalcTextSize("SpawnPoint").x + 8 * Scale;
    for (std::size_t i = 0; i < EditorDocument::Brushes.size(); ++i) {
        if (i % 2 == 1) ImGui::SameLine();
        if (gui.Selectable(EditorDocument::Brushes[i], m_Select == static_cast<std::int32_t>(i), {cell, 0}))
            m_Select = static_cast<std::int32_t>(i);
    }
    for (const char* label : {"SpawnWall", "ClearTiles", "Save"})
        if (gui.Button(label)) PressButton(label);
    if (AwaitingOverwrite()) {
        if (gui.Button("Overwrite")) PressButton("Overwrite");
        ImGui::SameLine();
        if (gui.Button("Cancel")) PressButton("Cancel");
    }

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
    // Each row ties a field to its setter. When the document accepts the value, the redraw copies
    // the level's numbers back into these same fields.
    for (const IntField& field :
        {IntField{"Width", &m_WidthField, &CreateMapGUI::SetWidth}, IntField{"Height", &m_HeightField, &CreateMapGUI::SetHeight},
            IntField{"InitialMana", &m_ManaField, &CreateMapGUI::SetInitialMana}}) {
        if (gui.InputInt(field.label, *field.value)) (this->*field.apply)(*field.value);
    }
    ImGui::PopItemWidth();

    ImGui::BeginDisabled(!m_Document.CanUndo());
    if (gui.Button("Undo")) Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Asked after the Undo button has acted, so the state matches the step just taken.
    ImGui::BeginDisabled(!m_Document.CanRedo());
    if (gui.Button("Redo")) Redo();
    ImGui::EndDisabled();
    // A copy, because SetPathVisible compares its argument with m_PathVisible and would do nothing
    // if the checkbox had already changed the member.
    bool path = m_PathVisible;
    if (gui.Checkbox("Path arrows", path)) SetPathVisible(path);

    const ImVec4 warningColor(1.0f, 0.8f, 0.2f, 1.0f);
    const ImVec4 errorColor(1.0f, 0.35f, 0.35f, 1.0f);
    // Long lines wrap at a fixed width, so the panel does not grow over the map.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + cell * 2.5f);
    // Passed through "%s" because the text may contain percent signs, which would otherwise be
    // read as format codes.
    for (const std::string& warning : m_Document.Warnings()) ImGui::TextColored(warningColor, "%s", warning.c_str());
    for (const Core::LevelProblem& problem : m_Document.Problems())
        ImGui::TextColored(
            problem.Severity == Core::LevelProblemSeverity::Error ? errorColor : warningColor, "%s", problem.Message.c_str());
    if (!m_LastMessage.empty()) ImGui::TextUnformatted(m_LastMessage.c_str());
    ImGui::PopTextWrapPos();

    // Must be read before EndPanel, while the panel is still ImGui's current window. The
    // framebuffer scale turns its width into pixels, the unit FrameCamera subtracts from the
    // camera's width.
    const float width = ImGui::GetWindowWidth() * ImGui::GetIO().DisplayFramebufferScale.x;
    engine::DebugGui::EndPanel();

    // Frame the map beside the panel as its width becomes known, until the user moves the
    // camera.
    if (!m_CameraMoved && std::abs(width - m_PanelWidth) > 1.0f) {
        // Stored first, since FrameCamera reads it. The one-pixel tolerance above keeps tiny width
        // changes from framing again.
        m_PanelWidth = width;
        FrameCamera();
    }
}
