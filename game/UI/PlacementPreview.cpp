/*
 * Shows a ghost of the selected building on the tile under the pointer, tinted by whether it could
 * be built there. Update finds the building, the pointer and the tile each frame and hides
 * everything if one is missing. Otherwise it runs Rebuild when the building changes, ShowReach
 * when the building or facing changes, and Place last, since Place colours just the parts those
 * two left shown. The parts hang under one root object that is moved and turned as a whole; ring
 * and line parts are kept and reused, with m_AreasShown and m_ReachShown telling how many are in
 * use.
 */
#include "UI/PlacementPreview.h"

#include <algorithm>
#include <string>

#include "Constant/Game.h"
#include "Core/Building/BuildingData.h"
#include "Core/Building/Launcher.h"
#include "Core/Building/LauncherData.h"
#include "Core/Extension.h"
#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "UI/BuildMenu.h"
#include "UI/UIForm.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

REFRACT_REGISTER_COMPONENT(PlacementPreview)

// Sections: reading a building's template · lifecycle · following the pointer · the parts.

namespace {

constexpr const char* PixelSprite = "Sprite/Misc/pixel";
constexpr const char* RingSprite = "Sprite/Misc/ring";

// Gives the fallback unless the field is an array starting with two numbers; further elements are
// ignored.
engine::Vec2 ReadVec2(const nlohmann::json& fields, const char* key, engine::Vec2 fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

float ReadFloat(const nlohmann::json& fields, const char* key, float fallback)
{
    const auto it = fields.find(key);
    return it != fields.end() && it->is_number() ? it->get<float>() : fallback;
}

const engine::TemplateComponent* FindComponent(const engine::TemplateNode& node, std::string_view type)
{
    for (const engine::TemplateComponent& c : node.components)
        if (c.type == type) return &c;
    return nullptr;
}

// A node by a reference path relative to the root ("" the root, "A/B" a descendant).
const engine::TemplateNode* FindNode(const engine::TemplateNode& root, std::string_view path)
{
    const engine::TemplateNode* node = &root;
    // Each round takes one name off the path: "A/B" goes to child A with "B" left, then to B with
    // nothing left. A name that matches no child makes node null and ends the walk.
    while (!path.empty() && node != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const engine::TemplateNode* next = nullptr;
        // There is no break, so of children sharing a name the last one is taken.
        for (const engine::TemplateNode& child : node->children)
            if (child.name == name) next = &child;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

// The drawn size of the sprite that a BuildingSprite field names, as the template sets it.
engine::Vec2 SpriteSize(const engine::TemplateNode& root, const char* field, engine::Vec2 fallback)
{
    const engine::TemplateComponent* sprite = FindComponent(root, "BuildingSprite");
    if (sprite == nullptr) return fallback;
    const auto ref = sprite->fields.find(field);
    if (ref == sprite->fields.end() || !ref->is_string()) return fallback;
    const engine::TemplateNode* node = FindNode(root, ref->get<std::string>());
    const engine::TemplateComponent* renderer = node != nullptr ? FindComponent(*node, "engine.SpriteRenderer") : nullptr;
    return renderer != nullptr ? ReadVec2(renderer->fields, "Size", fallback) : fallback;
}

// Centre and sizes are in the root's frame with scales applied; Radius counts for a circle, Size
// for a box.
struct TriggerArea {
    engine::Vec2 Center;
    bool Circle = true;
    float Radius = 0.0f;
    engine::Vec2 Size;
};

// Every trigger area of the template: a node with a trigger behaviour and a collider, placed
// relative to the root (positions and scales of the nodes on the way; rotations are left out,
// the shipped areas are circles).
void CollectAreas(const engine::TemplateNode& node, engine::Vec2 origin, engine::Vec2 scale, std::vector<TriggerArea>& out)
{
    bool trigger = false;
    // Matches a type name by its ending, 7 being the length of "Trigger"; the length test comes
    // first because size() - 7 would wrap round for a shorter name.
    for (const engine::TemplateComponent& c : node.components)
        if (c.type.size() >= 7 && c.type.compare(c.type.size() - 7, 7, "Trigger") == 0) trigger = true;
    if (trigger) {
        if (const engine::TemplateComponent* circle = FindComponent(node, "engine.CircleCollider2D")) {
            const engine::Vec2 offset = ReadVec2(circle->fields, "Offset", {});
            TriggerArea area;
            area.Center = {origin.x + offset.x * scale.x, origin.y + offset.y * scale.y};
            // A circle stays a circle under uneven scale by taking the larger one: radius 0.5 at
            // scale (2, 3) gives 1.5.
            area.Radius = ReadFloat(circle->fields, "Radius", 0.5f) * std::max(scale.x, scale.y);
            out.push_back(area);
        } else if (const engine::TemplateComponent* box = FindComponent(node, "engine.BoxCollider2D")) {
            const engine::Vec2 offset = ReadVec2(box->fields, "Offset", {});
            const engine::Vec2 size = ReadVec2(box->fields, "Size", {1, 1});
            TriggerArea area;
            area.Circle = false;
            area.Center = {origin.x + offset.x * scale.x, origin.y + offset.y * scale.y};
            area.Size = {size.x * scale.x, size.y * scale.y};
            out.push_back(area);
        }
    }
    for (const engine::TemplateNode& child : node.children) {
        // A child's position is scaled by its ancestors but not by itself: under origin 1 and
        // scale 2, a child at 0.5 lies at 1 + 0.5 * 2 = 2.
        const engine::Vec2 at{origin.x + child.position.x * scale.x, origin.y + child.position.y * scale.y};
        CollectAreas(child, at, {scale.x * child.scale.x, scale.y * child.scale.y}, out);
    }
}

engine::Rgba WithAlpha(engine::Rgba color, float alpha) { return {color.r, color.g, color.b, alpha}; }

} // namespace

// --- lifecycle ---------------------------------------------------------------------------

void PlacementPreview::Start()
{
    m_BuildMenu = GetGameObject().GetComponentInChildren<BuildMenu>();
    // The root is made without a parent, so it does not go with this object; OnDestroy has to
    // destroy it.
    engine::GameObject* root = GetScene().CreateGameObject("PlacementPreview");
    m_Root = root;
    m_TilePart = Part("Tile", TileOrder);
    if (engine::SpriteRenderer* tile = m_TilePart.Get()) tile->SetSprite(std::string_view(PixelSprite));
    m_Body = Part("Body", BodyOrder);
    m_Frame = Part("Frame", FrameOrder);
    Hide();
}

void PlacementPreview::OnDisable() { Hide(); }

void PlacementPreview::OnDestroy()
{
    if (engine::GameObject* root = m_Root.Get()) GetScene().Destroy(root);
    m_Root.Reset();
}

void PlacementPreview::Update()
{
    const BuildMenu* menu = m_BuildMenu.Get();
    const UIForm* form = GetGameObject().GetComponent<UIForm>();
    const Core::BuildingData* data =
        menu != nullptr && menu->IsSelecting() ? Constant::Game::BuildingDataDic.Find(menu->BuildingId()) : nullptr;
    const CameraController* camera = GameEntry::Camera();
    Core::Tilemap* tilemap = GameEntry::Tilemap();
    engine::Vec2 screen;
    const Core::Tile* tile = nullptr;
    // A replay takes no taps of the player's, so it shows nothing to build either.
    const bool canTap = !PlayerActions::Replaying() && (form == nullptr || !form->IsClosing());
    // PointerOverMap has filled screen whenever it returns true, which is what makes the
    // conversion on the next line valid.
    if (data != nullptr && camera != nullptr && tilemap != nullptr && canTap && PointerOverMap(screen))
        tile = TileExtension::GetTileByWorldPos(*tilemap, camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}));
    if (tile == nullptr) {
        Hide();
        return;
    }
    if (data->Id != m_BuiltFor) Rebuild(*data);
    // The facing counts too: world acceleration bends the flight differently, seen from the root,
    // for each direction.
    if (data->Id != m_ReachFor || menu->Direction() != m_ReachFacing) ShowReach(*data, menu->Direction());
    // The refusal is asked for every frame, so the tint follows changes in the game while the
    // pointer rests.
    Place(*tile, menu->Direction(), GameLogic::BuildRefusal(tile, data->Id) == Core::ActionRefusal::None);
}

// --- following the pointer ---------------------------------------------------------------

bool PlacementPreview::PointerOverMap(engine::Vec2& screen) const
{
    const engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>();
    engine::UISystem* ui = GetScene().GetSystem<engine::UISystem>();
    if (input == nullptr) return false;
    // A finger held on the map wins over a mouse resting somewhere; two fingers are a pinch.
    const engine::Finger* held = nullptr;
    int touches = 0;
    for (const engine::Finger& f : input->Fingers()) {
        if (!f.Set || f.IsMouse() || f.IsSimulated()) continue;
        // Fingers that began on the UI or were cancelled still count as touches; a single one
        // leaves held null and also keeps the mouse from being used.
        ++touches;
        if (!f.StartedOverGui && !f.Cancelled) held = &f;
    }
    if (touches > 1) return false;
    if (held != nullptr)
        screen = held->ScreenPosition;
    else if (touches == 0 && input->MouseInWindow())
        screen = input->MousePosition();
    else
        return false;
    return ui == nullptr || !ui->IsPointerOverUI(screen);
}

// --- the parts ---------------------------------------------------------------------------

engine::SpriteRenderer* PlacementPreview::Part(const char* name, int order)
{
    engine::GameObject* root = m_Root.Get();
    if (root == nullptr) return nullptr;
    engine::SpriteRenderer* sprite =
        GetScene().CreateGameObject(name, &root->GetTransform())->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingOrder(order);
    return sprite;
}

// Returns the part at index, making parts up to it as needed, and switches it on, since an earlier
// building may have left it hidden. The sprite is given to new parts only, so a caller mixing
// sprites in one list sets its own afterwards. Null comes back when the root is gone.
engine::SpriteRenderer* PlacementPreview::NumberedPart(
    std::vector<engine::Handle<engine::SpriteRenderer>>& parts, std::size_t index, const char* prefix, const char* sprite)
{
    while (parts.size() <= index) {
        engine::SpriteRenderer* made = Part((prefix + std::to_string(parts.size())).c_str(), FrameOrder);
        if (made == nullptr) return nullptr;
        made->SetSprite(std::string_view(sprite));
        parts.emplace_back(made);
    }
    engine::SpriteRenderer* part = parts[index].Get();
    if (part != nullptr) part->GetGameObject().SetActive(true);
    return part;
}

void PlacementPreview::Rebuild(const Core::BuildingData& data)
{
    // Set before the load, so a template that fails to load is not tried again every frame.
    m_BuiltFor = data.Id;
    auto templ = engine::ResourceStore::Shared().LoadTemplate(data.PrefabPath);
    const engine::TemplateNode empty;
    // An empty node stands in for a missing template: sizes fall to their defaults and no areas
    // are found.
    const engine::TemplateNode& root = templ != nullptr ? templ->Root() : empty;

    if (engine::SpriteRenderer* body = m_Body.Get()) {
        body->SetSprite(engine::SpriteCache::LoadOr(data.SpritePath, Constant::Game::DefaultSpritePath));
        body->SetSize(SpriteSize(root, "Sprite", {0.9f, 0.9f}));
        body->GetTransform().SetLocalRotation(data.SpriteRotation);
    }
    if (engine::SpriteRenderer* frame = m_Frame.Get()) {
        frame->GetGameObject().SetActive(data.HasFrame());
        if (data.HasFrame()) {
            frame->SetSprite(engine::SpriteCache::LoadOr(data.FramePath, Constant::Game::DefaultFramePath));
            frame->SetSize(SpriteSize(root, "Frame", {1.0f, 1.0f}));
            frame->GetTransform().SetLocalRotation(data.FrameRotation);
        }
    }

    // Trigger areas: a ring per circle, four lines per box.
    std::vector<TriggerArea> areas;
    CollectAreas(root, {}, {1, 1}, areas);
    m_AreasShown = 0;
    for (const TriggerArea& area : areas) {
        if (area.Circle) {
            engine::SpriteRenderer* ring = NumberedPart(m_Areas, m_AreasShown++, "Area", RingSprite);
            if (ring == nullptr) break;
            // This part may have been a box line for the building before, so sprite, size and
            // rotation are all set anew.
            ring->SetSprite(std::string_view(RingSprite));
            ring->SetSize({area.Radius * 2.0f, area.Radius * 2.0f});
            ring->GetTransform().SetLocalPosition({area.Center.x, area.Center.y, 0.0f});
            ring->GetTransform().SetLocalRotation(0.0f);
            continue;
        }
        // Each line is centred on its side: for a box at (1, 0) of size (2, 1), the top line lies
        // at (1, 0.5) and is 2 long.
        const engine::Vec2 half{area.Size.x / 2.0f, area.Size.y / 2.0f};
        const struct {
            engine::Vec2 at;
            engine::Vec2 size;
        } sides[] = {{{0, half.y}, {area.Size.x, LineWidth}}, {{0, -half.y}, {area.Size.x, LineWidth}},
            {{half.x, 0}, {LineWidth, area.Size.y}}, {{-half.x, 0}, {LineWidth, area.Size.y}}};
        for (const auto& side : sides) {
            engine::SpriteRenderer* line = NumberedPart(m_Areas, m_AreasShown++, "Area", PixelSprite);
            if (line == nullptr) break;
            line->SetSprite(std::string_view(PixelSprite));
            line->SetSize(side.size);
            line->GetTransform().SetLocalPosition({area.Center.x + side.at.x, area.Center.y + side.at.y, 0.0f});
            line->GetTransform().SetLocalRotation(0.0f);
        }
    }
    // Parts beyond this building's need are hidden, not destroyed: going from a box to a circle
    // keeps part 0 and hides parts 1 to 3.
    for (std::size_t i = m_AreasShown; i < m_Areas.size(); ++i)
        if (engine::SpriteRenderer* part = m_Areas[i].Get()) part->GetGameObject().SetActive(false);
}

// A launcher's reach: for each bullet of the volley, the way it flies in its lifetime, steered
// as in flight by its track and acceleration (walls and modifiers left out). A straight flight
// is one line; a curved one is drawn in pieces. The parts hang under the root, which turns to
// the facing, but acceleration acts in the world, so the flight is traced in the world and
// turned back into the root's frame.
void PlacementPreview::ShowReach(const Core::BuildingData& data, Core::Direction direction)
{
    m_ReachFor = data.Id;
    m_ReachFacing = direction;
    m_ReachShown = 0;
    const Core::LauncherData* launcher = data.AsLauncherData();
    const Core::BulletData* bullet = launcher != nullptr ? &launcher->BulletData : nullptr;
    const bool straight = bullet != nullptr && bullet->Track == nullptr && bullet->Acceleration == engine::Vec2{};
    const float facing = Core::Extension::ToDegree(direction);
    const auto line = [this](engine::Vec2 from, engine::Vec2 to) {
        // A piece is the pixel sprite stretched to the length, centred midway and turned along it:
        // (0, 0) to (0, 2) gives length 2 at (0, 1), turned 90 degrees. A zero length has no
        // direction and uses no part.
        const engine::Vec2 along = to - from;
        const float length = along.Length();
        engine::SpriteRenderer* part = length > 0.0f ? NumberedPart(m_Reach, m_ReachShown++, "Reach", PixelSprite) : nullptr;
        if (part == nullptr) return;
        part->SetSize({length, LineWidth});
        part->GetTransform().SetLocalPosition({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f, 0.0f});
        part->GetTransform().SetLocalRotation(Core::Extension::ToDegree(along));
    };
    if (bullet != nullptr) {
        const Core::Launcher::Volley volley = Core::Launcher::VolleyOf(launcher->FireMode);
        float angle = volley.StartOffset;
        // Bullets fan out by falling angle: a start offset of 30, a step of 30 and a count of 3
        // give 30, 0 and -30 degrees.
        for (std::int32_t i = 0; i < volley.Count; ++i, angle -= volley.Step) {
            if (straight) {
                line({}, Core::Extension::DegreeToVector2(angle) * (bullet->Speed.Length() * bullet->ActiveTime));
                continue;
            }
            Core::BulletData flight;
            flight.CopyFrom(*bullet);
            flight.SetSpeedDir(Core::Extension::DegreeToVector2(facing + angle));
            if (flight.Track != nullptr) flight.Track->OnInit(flight);
            constexpr float dt = engine::Time::FixedDeltaTime;
            const int steps = std::min(static_cast<int>(flight.ActiveTime / dt), MaxReachSteps);
            // Rounding up keeps the pieces within ReachPieces: 100 steps in at most 16 pieces give
            // a stride of 7, so 14 full pieces and one of 2 steps.
            const int stride = std::max(1, (steps + ReachPieces - 1) / ReachPieces);
            // back holds the cosine and sine of -facing, and local turns a point by it: at a
            // facing of 90 degrees back is (0, -1), and world (0, 2) becomes (2, 0).
            const engine::Vec2 back = Core::Extension::DegreeToVector2(-facing);
            const auto local = [back](engine::Vec2 p) {
                return engine::Vec2{p.x * back.x - p.y * back.y, p.x * back.y + p.y * back.x};
            };
            engine::Vec2 at{}, drawn{};
            for (int step = 1; step <= steps; ++step) {
                flight.Steer(dt);
                at += flight.Speed * dt;
                // The last step is drawn even off the stride, or the line would stop short of the
                // flight's end.
                if (step % stride != 0 && step != steps) continue;
                const engine::Vec2 next = local(at);
                line(drawn, next);
                drawn = next;
            }
        }
    }
    // For a building that is no launcher m_ReachShown is still 0, so this hides every line left
    // from the one before.
    for (std::size_t i = m_ReachShown; i < m_Reach.size(); ++i)
        if (engine::SpriteRenderer* part = m_Reach[i].Get()) part->GetGameObject().SetActive(false);
}

void PlacementPreview::Place(const Core::Tile& tile, Core::Direction direction, bool buildable)
{
    engine::GameObject* root = m_Root.Get();
    if (root == nullptr) return;
    m_Tile = &tile;
    m_Buildable = buildable;
    const engine::Vec3 at = TileExtension::WorldPos(tile);
    // Turning the root turns the parts with it, which is why their own positions and rotations are
    // set for a facing of zero degrees.
    root->GetTransform().SetPositionAndRotation({at.x, at.y, 0.0f}, Core::Extension::ToDegree(direction));
    root->SetActive(true);
    const engine::Rgba tint = buildable ? BuildableColor : BlockedColor;
    if (engine::SpriteRenderer* part = m_TilePart.Get()) part->SetColor(WithAlpha(tint, TileAlpha));
    if (engine::SpriteRenderer* part = m_Body.Get()) part->SetColor(WithAlpha(tint, GhostAlpha));
    if (engine::SpriteRenderer* part = m_Frame.Get()) part->SetColor(WithAlpha(tint, GhostAlpha));
    for (std::size_t i = 0; i < m_ReachShown; ++i)
        if (engine::SpriteRenderer* part = m_Reach[i].Get()) part->SetColor(WithAlpha(tint, LineAlpha));
    for (std::size_t i = 0; i < m_AreasShown; ++i)
        if (engine::SpriteRenderer* part = m_Areas[i].Get()) part->SetColor(WithAlpha(tint, LineAlpha));
}

void PlacementPreview::Hide()
{
    // m_BuiltFor and m_ReachFor are kept, so the same building shows again without being rebuilt.
    m_Tile = nullptr;
    m_Buildable = false;
    if (engine::GameObject* root = m_Root.Get()) root->SetActive(false);
}
