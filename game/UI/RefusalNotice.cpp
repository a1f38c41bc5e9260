/*
 * Turns a refused player action into a short text over the tile concerned. OnRefused works out the
 * reason from the current tilemap, MessageKey maps it to a text key, and Show fills the label,
 * starts the countdown and positions it. Update then runs the countdown and calls Place each frame
 * until the time is up. Whether a message is showing is recorded only in the label's own active
 * flag, which both Update and Text test. A later refusal overwrites the text, the position and the
 * time left.
 */
#include "UI/RefusalNotice.h"

#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "Core/TileExtension.h"
#include "Core/Tilemap.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Manager/Localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

REFRACT_REGISTER_COMPONENT(RefusalNotice)

namespace {
using ActionHandler = engine::Delegate<void(const Core::PlayerAction&)>;
}

std::string_view RefusalNotice::MessageKey(Core::PlayerActionKind kind, Core::ActionRefusal refusal)
{
    using R = Core::ActionRefusal;
    switch (refusal) {
    case R::NotGround: return "NotGround";
    // The same reason reads differently by action: demolishing gives "CannotDemolish", building on
    // that tile gives "TileTaken".
    case R::LevelBuilding: return kind == Core::PlayerActionKind::Demolish ? "CannotDemolish" : "TileTaken";
    case R::TileTaken: return "TileTaken";
    case R::NotEnoughMana: return "NotEnoughMana";
    case R::NothingToDemolish: return "NothingToDemolish";
    // These reasons give an empty key, which OnRefused takes as nothing to show.
    case R::None:
    case R::NoTile:
    case R::UnknownBuilding: return {};
    }
    return {};
}

void RefusalNotice::OnEnable() { PlayerActions::OnRefused().Subscribe(ActionHandler::Bind<&RefusalNotice::OnRefused>(this)); }

// Bind makes a new delegate here, so it must name the same method and object as in OnEnable to
// match that subscription.
void RefusalNotice::OnDisable() { PlayerActions::OnRefused().Unsubscribe(ActionHandler::Bind<&RefusalNotice::OnRefused>(this)); }

engine::GameObject* RefusalNotice::Label() const
{
    const engine::Transform* notice = GetTransform().Find("Notice");
    return notice != nullptr ? &notice->GetGameObject() : nullptr;
}

void RefusalNotice::OnRefused(const Core::PlayerAction& action)
{
    Core::Tilemap* tilemap = GameEntry::Tilemap();
    const Core::Tile* tile = tilemap != nullptr ? tilemap->Tile(action.X, action.Y) : nullptr;
    // Nothing has changed since the refusal, so asking again gives its reason.
    const Core::ActionRefusal refusal = action.Kind == Core::PlayerActionKind::Build
        ? GameLogic::BuildRefusal(tile, action.BuildingId)
        : GameLogic::DestroyRefusal(tile);
    const std::string_view key = MessageKey(action.Kind, refusal);
    if (!key.empty()) Show(key, action.X, action.Y);
}

void RefusalNotice::Show(std::string_view key, int x, int y)
{
    engine::GameObject* label = Label();
    if (label == nullptr) return;
    if (engine::Text* text = label->GetComponent<engine::Text>()) text->SetText(Localization::Get(key));
    label->SetActive(true);
    // Half a unit above the tile's coordinates: tile (3, 2) gives (3, 2.5, 0).
    m_World = {static_cast<float>(x), static_cast<float>(y) + 0.5f, 0.0f};
    m_Left = Seconds;
    // Placed at once, so the label does not wait at its previous position for the next Update.
    Place();
}

std::string RefusalNotice::Text() const
{
    const engine::GameObject* label = Label();
    if (label == nullptr || !label->ActiveSelf()) return {};
    const engine::Text* text = label->GetComponent<engine::Text>();
    return text != nullptr ? text->GetText() : std::string();
}

void RefusalNotice::Update()
{
    engine::GameObject* label = Label();
    if (label == nullptr || !label->ActiveSelf()) return;
    m_Left -= GetTime().UnscaledDeltaTime();
    if (m_Left > 0.0f) {
        Place();
        return;
    }
    if (engine::Text* text = label->GetComponent<engine::Text>()) text->SetText("");
    label->SetActive(false);
}

void RefusalNotice::Place()
{
    engine::GameObject* label = Label();
    const CameraController* camera = GameEntry::Camera();
    auto* rect = label != nullptr ? label->GetComponent<engine::RectTransform>() : nullptr;
    const auto* parent = GetGameObject().GetComponent<engine::RectTransform>();
    engine::Vec2 local;
    // If a part is missing or the conversion fails, the label keeps its last position.
    if (camera == nullptr || rect == nullptr || parent == nullptr ||
        !parent->ScreenPointToLocalPoint(camera->WorldToScreenPoint(m_World).XY(), local))
        return;
    // The label is anchored at the form's lower-left corner.
    const engine::Rect area = parent->GetRect();
    // Subtracting the rectangle's corner makes the point relative to that corner: with area.x =
    // -400, local.x = -100 becomes 300.
    rect->SetAnchoredPosition({local.x - area.x, local.y - area.y});
}
