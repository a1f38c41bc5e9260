/*
 * Plays a parsed script against the running game, one call of BeforeFrame per frame. BeforeFrame
 * feeds the current line to Run until a line answers Hold, and Advance clears the wait and gesture
 * state between lines. Run judges conditions through Check and sends the rest to Apply, which uses
 * PlayerActions, the UI's pointer or fake fingers. A failed condition is collected in m_Failures,
 * while an action without effect is only counted in m_Refused and logged; the script goes on after
 * both. Two clocks run from the first frame: game time for timed lines, real time for waits,
 * gestures and the budget.
 */
#include "Play/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Core/GameLogic.h"
#include "Core/PlayerActions.h"
#include "Core/TileExtension.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Manager/Setting/SettingManager.h"
#include "UI/Item/SelectionItem.h"
#include "UI/UIForm.h"
#include "UI/UIFormId.h"
#include "UI/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Pattern.h"
#include "engine/input/FakeFingerSource.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

// Sections: number and comparison helpers · reaching controls (forms, hit tests, rectangles) ·
// the frame loop (BeforeFrame, Run) · actions (apply, tap, gestures, press, slide) · conditions
// (describe, check).

namespace {

using Verb = HeadlessScript::Verb;
using Kind = HeadlessScript::Condition::Kind;

// Frame sums in float steps land a hair below round figures.
constexpr double Slack = 1e-6;

// The stream's default format drops trailing zeros, so 40 reads as "40" and 2.5 as "2.5", where
// std::to_string would print six decimals.
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Compares exactly, without Slack. The counts checked (mana, hit points, wave, kills) are whole
// numbers, which a double holds exactly.
bool Holds(double value, HeadlessScript::Compare op, double wanted)
{
    using C = HeadlessScript::Compare;
    switch (op) {
    case C::Equal: return value == wanted;
    case C::NotEqual: return value != wanted;
    case C::Less: return value < wanted;
    case C::LessEqual: return value <= wanted;
    case C::Greater: return value > wanted;
    case C::GreaterEqual: return value >= wanted;
    }
    return false;
}

const char* OpName(HeadlessScript::Compare op)
{
    using C = HeadlessScript::Compare;
    switch (op) {
    case C::Equal: return "=";
    case C::NotEqual: return "!=";
    case C::Less: return "<";
    case C::LessEqual: return "<=";
    case C::Greater: return ">";
    case C::GreaterEqual: return ">=";
    }
    return "?";
}

// Null when there is no UI manager, the name is no known form, or the form is not open. Resolve
// relies on that to fall back to the scene.
UIForm* OpenForm(const std::string& name)
{
    UIManager* manager = GameEntry::UI();
    const UIFormId id = ToUIFormId(name);
    UIForm* form = nullptr;
    return manager != nullptr && id != UIFormId::None && manager->TryGetUIForm(id, form) ? form : nullptr;
}

// Walks up from the object that was hit, so a hit on a button's label counts as a hit on the
// button. No hit gives false.
bool IsSelfOrBelow(const engine::GameObject* hit, const engine::GameObject& target)
{
    for (const engine::Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == &target) return true;
    return false;
}

// Whether a pointer at that screen point lands on the target (or within it), as a finger
// would; else why not.
bool Reaches(engine::UISystem& ui, engine::Vec2 at, const engine::GameObject& target, const std::string& path, std::string& why)
{
    const engine::GameObject* hit = ui.Raycast(at);
    if (IsSelfOrBelow(hit, target)) return true;
    why = path + (hit != nullptr ? " is covered by " + hit->Name() : " does not take the pointer");
    return false;
}

// Lower-left and upper-right corners in UI world space; false without a layout rectangle.
bool WorldRect(const engine::GameObject& object, engine::Vec2& min, engine::Vec2& max)
{
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return false;
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    min = {corners[0].x, corners[0].y};
    max = {corners[2].x, corners[2].y};
    return true;
}

// The text with {mana}, {hp}, {wave} and {killed} replaced by the running level's figures.
std::string Expand(const std::string& text)
{
    if (text.find('{') == std::string::npos) return text;
    const std::pair<const char*, std::int32_t> figures[] = {{"{mana}", GameLogic::Mana()}, {"{hp}", GameLogic::Hp()},
        {"{wave}", GameLogic::State().Wave}, {"{killed}", GameLogic::State().KilledEnemy}};
    // The search goes on from the place just replaced; a number holds no brace, so the loop ends.
    // At wave 5 with 40 kills, "{wave}/{killed}" becomes "5/40".
    std::string out = text;
    for (const auto& [name, value] : figures)
        for (std::size_t at = out.find(name); at != std::string::npos; at = out.find(name, at))
            out.replace(at, std::string_view(name).size(), std::to_string(value));
    return out;
}

// Does not limit t; StepGesture clamps it to 0..1 first.
engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

} // namespace

ScriptPlayer::ScriptPlayer(HeadlessScript::ParseResult script) : m_Script(std::move(script))
{
    if (!m_Script.Ok()) {
        // Nothing of a broken script is played; its problems are the run's failures.
        m_Failures = m_Script.Errors;
        m_Script.Actions.clear();
    }
}

// The first part of the path is tried as an open form and the rest is looked up below it: for
// "InGameForm/SafeArea" that is SafeArea within InGameForm. When no such form is open, the whole
// path is looked up in the scene. A form that is open but lacks the child gives null, without
// trying the scene.
engine::GameObject* ScriptPlayer::Resolve(engine::Scene& scene, const std::string& path)
{
    const std::size_t slash = path.find('/');
    if (UIForm* form = OpenForm(path.substr(0, slash))) {
        if (slash == std::string::npos) return &form->GetGameObject();
        engine::Transform* found = form->GetGameObject().GetTransform().Find(std::string_view(path).substr(slash + 1));
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
    return scene.Find(path);
}

// Resets what belongs to a single line. A negative m_WaitEnd means that no wait has begun, so the
// next wait sets its own deadline.
void ScriptPlayer::Advance()
{
    ++m_Next;
    m_WaitEnd = -1.0;
    m_Gesture = Gesture{};
}

// Notes the failure under the line's place in the script and logs it; it does not stop the script.
void ScriptPlayer::Fail(const Action& action, const std::string& message)
{
    m_Failures.push_back(HeadlessScript::Where(m_Script, action) + message);
    engine::Log::Error(m_Failures.back());
}

void ScriptPlayer::BeforeFrame(engine::Scene& scene)
{
    const engine::Time& time = scene.GetTime();
    // Both clocks start at the first frame played, so time spent before it does not count against
    // the script.
    if (!m_Started) {
        m_Started = true;
        m_StartGame = time.GameTime();
        m_StartReal = time.UnscaledTime();
    }
    m_Now = time.UnscaledTime() - m_StartReal;
    m_GameNow = time.GameTime() - m_StartGame;
    if (Finished()) return;
    // Real time is used, so a script waiting for game time in a paused game still comes to an end.
    // The line it was stuck on is named in the failure.
    if (m_Now + Slack >= m_Budget) {
        const Action& stuck = m_Script.Actions[m_Next];
        Fail(stuck,
            "the script did not finish within " + Number(m_Budget) + " real seconds; " +
                std::to_string(m_Script.Actions.size() - m_Next) + " line(s) left");
        m_GaveUp = true;
        // Skips the remaining lines, so later frames have nothing left to run.
        m_Next = m_Script.Actions.size();
        return;
    }
    // Lives for one frame only: it tells the lines that follow whether something was already done
    // before this frame ran.
    bool acted = false;
    while (!Finished()) {
        if (Run(scene, m_Script.Actions[m_Next], acted) == Step::Hold) break;
        Advance();
    }
}

// Done lets the next line run in the same frame; Hold keeps this line for the next frame.
ScriptPlayer::Step ScriptPlayer::Run(engine::Scene& scene, const Action& action, bool& acted)
{
    // A gesture under way has passed the time check and Apply already. Going through them again
    // would start it anew and count it twice.
    if (m_Gesture.Active) {
        acted = true;
        return StepGesture(scene, action);
    }
    if (action.Timed && m_GameNow < action.Time) return Step::Hold;
    // What follows an action sees it after the game has run a frame with it.
    if (!action.Timed && acted) return Step::Hold;

    switch (action.Kind) {
    case Verb::Expect: {
        const std::string found = Check(scene, action.Cond);
        if (!found.empty()) Fail(action, "expected " + Describe(action.Cond) + ", found " + found);
        return Step::Done;
    }
    case Verb::Wait:
        // The deadline is set on the first visit and kept over the frames: a wait of 2 s begun at
        // 5 ends at 7, and Slack lets 6.9999999 pass as well.
        if (m_WaitEnd < 0.0) m_WaitEnd = m_Now + action.Seconds;
        return m_Now + Slack >= m_WaitEnd ? Step::Done : Step::Hold;
    case Verb::WaitFor: {
        if (m_WaitEnd < 0.0) m_WaitEnd = m_Now + action.Seconds;
        // Checked before the deadline, so a condition that already holds costs no frame, and one
        // that comes true in the last frame still counts.
        const std::string found = Check(scene, action.Cond);
        if (found.empty()) return Step::Done;
        if (m_Now + Slack < m_WaitEnd) return Step::Hold;
        Fail(action, "waited " + Number(action.Seconds) + " s for " + Describe(action.Cond) + ", found " + found);
        return Step::Done;
    }
    case Verb::Screenshot:
        if (m_Screenshot) {
            // The picture is taken as the next frame is drawn; the lines after it wait for
            // that frame, so they do not show in it.
            m_Screenshot(action.Text);
            ++m_Applied;
            acted = true;
        } else {
            // Without a window nothing was done, so it is not counted as applied and does not hold
            // up the next line.
            engine::Log::Info(HeadlessScript::Where(m_Script, action) + "no window, screenshot " + action.Text + " skipped");
        }
        return Step::Done;
    default: break;
    }

    // Set before the result is known, so a refused action also makes the untimed lines after it
    // wait a frame.
    acted = true;
    std::string why;
    if (!Apply(scene, action, why)) {
        ++m_Refused;
        engine::Log::Warning(HeadlessScript::Where(m_Script, action) + "had no effect" + (why.empty() ? "" : ": " + why));
        return Step::Done;
    }
    ++m_Applied;
    // Apply has only checked that these can be played. The start is set to this frame's time, by
    // which StepGesture knows its first call.
    if (action.Kind == Verb::Drag || action.Kind == Verb::Pinch) {
        m_Gesture.Active = true;
        m_Gesture.Start = m_Now;
        return StepGesture(scene, action);
    }
    return Step::Done;
}

// Returns whether the action took effect. The four PlayerActions cases leave `why` empty, so their
// warning gives no reason; the others fill it when they refuse.
bool ScriptPlayer::Apply(engine::Scene& scene, const Action& action, std::string& why)
{
    switch (action.Kind) {
    case Verb::Build: return PlayerActions::Apply(PlayerActions::Build(action.X, action.Y, action.BuildingId, action.Facing));
    case Verb::Demolish: return PlayerActions::Apply(PlayerActions::Demolish(action.X, action.Y));
    case Verb::Mana: return PlayerActions::Apply(PlayerActions::Mana(action.Amount));
    case Verb::Hp: return PlayerActions::Apply(PlayerActions::Hp(action.Amount));
    case Verb::Press: return Press(scene, action, why);
    case Verb::Slide: return Slide(scene, action, why);
    case Verb::Tap: return Tap(scene, action.From, why);
    case Verb::TapTile: {
        const CameraController* camera = GameEntry::Camera();
        if (camera == nullptr) {
            why = "no camera";
            return false;
        }
        // Any cell, also one beside the grid.
        const engine::Vec3 world{
            static_cast<float>(action.X) * TileExtension::CellSize, static_cast<float>(action.Y) * TileExtension::CellSize, 0.0f};
        // Goes through the camera as it stands now, so the tap meets the cell wherever the view
        // has been moved.
        const engine::Vec3 screen = camera->WorldToScreenPoint(world);
        return Tap(scene, {screen.x, screen.y}, why);
    }
    case Verb::Drag:
    case Verb::Pinch:
        if (scene.GetSystem<engine::InputSystem>() == nullptr) {
            why = "the scene has no input system";
            return false;
        }
        // Nothing is touched yet; Run starts the gesture after this.
        return true;
    default: return false;
    }
}

// Down and up are sent in one call, with no frame between them. What lies at the point is not
// examined, so true means the tap was sent, not that something answered it.
bool ScriptPlayer::Tap(engine::Scene& scene, engine::Vec2 screen, std::string& why)
{
    engine::InputSystem* input = scene.GetSystem<engine::InputSystem>();
    // Tested before the UI gets its pointer, so a refused tap leaves nothing half done.
    if (input == nullptr) {
        why = "the scene has no input system";
        return false;
    }
    // A finger on the glass reaches the UI and the gesture library alike.
    if (engine::UISystem* ui = scene.GetSystem<engine::UISystem>()) {
        ui->PointerDown(FirstPointerId, screen);
        ui->PointerUp(FirstPointerId, screen);
    }
    engine::FakeFingerSource fingers(*input);
    fingers.TouchDown(FirstPointerId, screen);
    fingers.TouchUp(FirstPointerId, screen);
    return true;
}

// Called once per frame until it answers Done: the first call puts the fingers down, later ones
// move them, and the last lifts them at the place just reached.
ScriptPlayer::Step ScriptPlayer::StepGesture(engine::Scene& scene, const Action& action)
{
    engine::InputSystem* input = scene.GetSystem<engine::InputSystem>();
    if (input == nullptr) return Step::Done;
    engine::FakeFingerSource fingers(*input);
    engine::UISystem* ui = scene.GetSystem<engine::UISystem>();
    // An exact comparison works, as Run copied m_Now into Start just before this frame's call.
    const bool first = m_Gesture.Start == m_Now;
    // The share of the gesture done: 0.2 s into a drag of 0.5 s it is 0.4, so a drag from x 100 to
    // 200 stands at 140. The clamp keeps a late frame from overshooting the target.
    const float t = static_cast<float>(std::clamp((m_Now - m_Gesture.Start) / action.Seconds, 0.0, 1.0));
    const bool last = m_Now + Slack >= m_Gesture.Start + action.Seconds;

    if (action.Kind == Verb::Drag) {
        const engine::Vec2 at = Lerp(action.From, action.To, t);
        if (first) {
            fingers.TouchDown(FirstPointerId, at);
            if (ui != nullptr) ui->PointerDown(FirstPointerId, at);
        } else {
            fingers.TouchMove(FirstPointerId, at);
            if (ui != nullptr) ui->PointerMove(FirstPointerId, at);
        }
        // Never on the first call, so even a very short gesture has its touch and its release in
        // different frames.
        if (last && !first) {
            fingers.TouchUp(FirstPointerId, at);
            if (ui != nullptr) ui->PointerUp(FirstPointerId, at);
        }
    } else {
        // Value is the final spread relative to the first: with 2, the fingers are 1.5 times the
        // start spread apart halfway and twice at the end. They lie level, either side of From,
        // and only the finger source is told of them, not the UI.
        const float spread = PinchStartSpread * (1.0f + (action.Value - 1.0f) * t);
        const engine::Vec2 a{action.From.x - spread / 2.0f, action.From.y};
        const engine::Vec2 b{action.From.x + spread / 2.0f, action.From.y};
        if (first) {
            fingers.TouchDown(FirstPointerId, a);
            fingers.TouchDown(FirstPointerId + 1, b);
        } else {
            fingers.TouchMove(FirstPointerId, a);
            fingers.TouchMove(FirstPointerId + 1, b);
        }
        if (last && !first) {
            fingers.TouchUp(FirstPointerId, a);
            fingers.TouchUp(FirstPointerId + 1, b);
        }
    }
    return last && !first ? Step::Done : Step::Hold;
}

// Clicks the middle of a control with the mouse pointer. It refuses a control that is missing,
// inactive, without a rectangle or covered, and sends no pointer event in those cases.
bool ScriptPlayer::Press(engine::Scene& scene, const Action& action, std::string& why)
{
    engine::UISystem* ui = scene.GetSystem<engine::UISystem>();
    engine::GameObject* target = Resolve(scene, action.Path);
    if (ui == nullptr) {
        why = "the scene has no UI system";
        return false;
    }
    if (target == nullptr || !target->ActiveInHierarchy()) {
        why = "no control " + action.Path + " on the screen";
        return false;
    }
    // Brings the rectangles up to date first, since the point to press is worked out from them.
    ui->UpdateLayout();
    engine::Vec2 min, max;
    if (!WorldRect(*target, min, max)) {
        why = action.Path + " is no UI element";
        return false;
    }
    // The middle of the rectangle: corners (10, 20) and (50, 40) give (30, 30), then turned into
    // screen coordinates.
    const engine::Vec2 at = ui->WorldToScreen({(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f});
    if (!Reaches(*ui, at, *target, action.Path, why)) return false;
    ui->PointerMove(engine::UISystem::MousePointerId, at);
    ui->PointerDown(engine::UISystem::MousePointerId, at);
    ui->PointerUp(engine::UISystem::MousePointerId, at);
    // The mouse leaves, so nothing stays hovered between presses.
    ui->PointerMove(engine::UISystem::MousePointerId, {-100.0f, -100.0f});
    return true;
}

// Sets a slider as a drag would, but only if a pointer could reach it at that place. The pointer
// is used for this test alone; no pointer event is sent.
bool ScriptPlayer::Slide(engine::Scene& scene, const Action& action, std::string& why)
{
    engine::UISystem* ui = scene.GetSystem<engine::UISystem>();
    engine::GameObject* target = Resolve(scene, action.Path);
    engine::Slider* slider = target != nullptr && target->ActiveInHierarchy() ? target->GetComponent<engine::Slider>() : nullptr;
    if (ui == nullptr || slider == nullptr) {
        why = ui == nullptr ? "the scene has no UI system" : "no slider " + action.Path + " on the screen";
        return false;
    }
    ui->UpdateLayout();
    engine::Vec2 min, max;
    WorldRect(*target, min, max);
    // Value is read as a share of the width: 0.25 on a slider from x 100 to 300 tests the point at
    // x 150, at half its height.
    const engine::Vec2 at = ui->WorldToScreen({min.x + (max.x - min.x) * action.Value, (min.y + max.y) / 2.0f});
    if (!Reaches(*ui, at, *target, action.Path, why)) return false;
    // Where a drag would leave it, to the exact value: a pointer position rounds.
    slider->SetValue(action.Value);
    return true;
}

// The wanted half of a failure message, to go with what Check found. Texts appear as written in
// the script, with figures such as {mana} not filled in.
std::string ScriptPlayer::Describe(const HeadlessScript::Condition& c) const
{
    switch (c.What) {
    case Kind::FormOpen: return "form " + c.Name + (c.Flag ? " open" : " closed");
    case Kind::Text: return "text of " + c.Path + " \"" + c.Text + "\"";
    case Kind::Mana: return std::string("mana ") + OpName(c.Op) + " " + Number(c.Number);
    case Kind::Hp: return std::string("hp ") + OpName(c.Op) + " " + Number(c.Number);
    case Kind::Wave: return std::string("wave ") + OpName(c.Op) + " " + Number(c.Number);
    case Kind::Killed: return std::string("killed ") + OpName(c.Op) + " " + Number(c.Number);
    case Kind::Speed: return std::string("speed ") + OpName(c.Op) + " " + Number(c.Number);
    case Kind::Level: return "level " + c.Text;
    case Kind::GameOver: return c.Flag ? "game over" : "no game over";
    case Kind::Setting: return "setting " + c.Name + " \"" + c.Text + "\"";
    case Kind::Dimmed: return c.Path + (c.Flag ? " dimmed" : " lit");
    }
    return "?";
}

// Returns what was found instead of the wanted state; Run takes an empty result as the condition
// being met. It changes nothing, so WaitFor can ask again every frame.
std::string ScriptPlayer::Check(engine::Scene& scene, const HeadlessScript::Condition& c) const
{
    // With mana at 40, "mana >= 50" gives "40", and the failure reads "expected mana >= 50, found
    // 40".
    auto number = [&](double value) { return Holds(value, c.Op, c.Number) ? std::string() : Number(value); };
    switch (c.What) {
    case Kind::FormOpen: {
        const bool open = OpenForm(c.Name) != nullptr;
        return open == c.Flag ? std::string() : (open ? "it open" : "it closed");
    }
    case Kind::Text: {
        engine::GameObject* object = Resolve(scene, c.Path);
        if (object == nullptr) return "no object " + c.Path;
        const engine::Text* text = object->GetComponent<engine::Text>();
        // A path may name a control rather than its label, so a label below it will do.
        if (text == nullptr) text = object->GetComponentInChildren<engine::Text>(true);
        if (text == nullptr) return "no label on " + c.Path;
        // Filled in before the pattern test, so the figures can be used in a pattern too. A
        // leading ~ makes the rest a pattern that the whole label must match.
        const std::string wanted = Expand(c.Text);
        const bool match = !wanted.empty() && wanted[0] == '~'
            ? engine::Pattern(std::string_view(wanted).substr(1)).FullMatch(text->GetText())
            : text->GetText() == wanted;
        // The quotes keep a mismatch from returning an empty string when the label itself is
        // empty, which would read as success. The setting case does the same.
        return match ? std::string() : "\"" + text->GetText() + "\"";
    }
    case Kind::Mana: return number(GameLogic::Mana());
    case Kind::Hp: return number(GameLogic::Hp());
    case Kind::Wave: return number(GameLogic::State().Wave);
    case Kind::Killed: return number(GameLogic::State().KilledEnemy);
    case Kind::Speed: return number(scene.GetTime().TimeScale());
    case Kind::Level: return GameLogic::MapName == c.Text ? std::string() : GameLogic::MapName;
    case Kind::GameOver: {
        const bool over = GameLogic::State().GameOver;
        return over == c.Flag ? std::string() : (over ? "game over" : "the game running");
    }
    case Kind::Setting: {
        const SettingManager* setting = GameEntry::Setting();
        if (setting == nullptr) return "no settings";
        const std::optional<std::string> value = setting->GetString(c.Name);
        if (!value) return "no such setting";
        return *value == c.Text ? std::string() : "\"" + *value + "\"";
    }
    case Kind::Dimmed: {
        engine::GameObject* object = Resolve(scene, c.Path);
        const SelectionItem* item = object != nullptr ? object->GetComponent<SelectionItem>() : nullptr;
        // An entry that cannot be found is a mismatch whether dimmed or lit was asked for.
        if (item == nullptr) return "no palette entry " + c.Path;
        return item->IsDimmed() == c.Flag ? std::string() : (item->IsDimmed() ? "it dimmed" : "it lit");
    }
    }
    return "?";
}
