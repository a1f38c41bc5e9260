#include "Play/GameApp.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include <SDL.h>

#include "Core/GameLogic.h"
#include "DebugOverlay.h"
#include "GameEntry.h"
#include "Manager/CameraController.h"
#include "Play/GameScene.h"
#include "Play/HeadlessRunner.h"
#include "Play/HeadlessScript.h"
#include "Play/Journal.h"
#include "Play/RunClock.h"
#include "Play/RunJournal.h"
#include "Play/ScriptPlayer.h"
#include "TestGUI.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/QuietStderr.h"
#include "engine/core/Random.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/UISystem.h"

namespace {

// SDL reports mouse positions in window points; the scene works in drawable pixels.
void ScaleToPixels(SDL_Event& event, float scale)
{
    if (scale == 1.0f) return;
    auto s = [scale](Sint32 v) { return static_cast<Sint32>(static_cast<float>(v) * scale); };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        event.motion.x = s(event.motion.x);
        event.motion.y = s(event.motion.y);
        event.motion.xrel = s(event.motion.xrel);
        event.motion.yrel = s(event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.button.x = s(event.button.x);
        event.button.y = s(event.button.y);
        break;
    default: break;
    }
}

// Saves the frame being drawn, once every system has drawn into it and before it is
// presented (a window's back buffer is undefined after presenting).
class FrameCapture : public engine::SceneSystem {
public:
    explicit FrameCapture(engine::Renderer& renderer) : m_Renderer(renderer) {}
    void Request(const std::string& path) { m_Pending.push_back(path); }
    bool Pending() const { return !m_Pending.empty(); }
    void Draw(engine::Scene&) override
    {
        for (const std::string& path : m_Pending)
            if (!m_Renderer.SavePng(path)) engine::Log::Error("Cannot write the screenshot " + path + ".");
        m_Pending.clear();
    }

private:
    engine::Renderer& m_Renderer;
    std::vector<std::string> m_Pending;
};

// The scene with its systems and services, drawing into the given renderer.
struct GameWorld {
    std::unique_ptr<engine::DebugGui> gui; // outlives the scene that draws it
    engine::Scene scene;
    engine::UISystem* ui = nullptr;
    engine::InputSystem* input = nullptr;
    engine::DebugGuiSystem* debugGui = nullptr;
    FrameCapture* capture = nullptr;
    RunJournal* journal = nullptr;
    std::optional<RunClock> clock;

    GameWorld(engine::Renderer& renderer, SDL_Window* window, engine::AudioDeviceMode audio, float speed)
    {
        // The demo runs at this speed too; a level's own start is set in Start.
        scene.GetTime().SetTimeScale(speed);
        scene.AddSystem<engine::RenderSystem>(renderer);
        GameScene::Build(scene, GameScene::Options{audio});
        ui = scene.GetSystem<engine::UISystem>();
        input = scene.GetSystem<engine::InputSystem>();
        const engine::Vec2 size{static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())};
        if (ui != nullptr) ui->SetScreenSize(size);
        if (input != nullptr) input->SetScreenSize(size);
        // The debug panel and the overlay, hidden until F1 and F3; both read the keys through
        // the debug GUI.
        gui = window != nullptr ? engine::DebugGui::CreateForWindow(window, renderer.Native())
                                : engine::DebugGui::CreateHeadless(size);
        if (gui) debugGui = &scene.AddSystem<engine::DebugGuiSystem>(*gui);
        capture = &scene.AddSystem<FrameCapture>(renderer);
        journal = scene.GetSystem<RunJournal>();
        clock.emplace(scene);
        engine::GameObject* tools = scene.CreateGameObject("DebugTools");
        tools->AddComponent<TestGUI>();
        tools->AddComponent<DebugOverlay>();
        // The camera's zoom limits follow the UI scale so a phone sees as many tiles as a desktop.
        if (CameraController* camera = scene.FindObjectOfType<CameraController>())
            if (ui != nullptr) camera->SetUIScale(ui->UIScale());
    }

    // The UI keeps clear of the given screen edges (pixels) of a screen of the given size.
    // Window events give sizes in window points and a fullscreen switch may report none, so
    // the UI, the gestures and the camera take the renderer's output size (drawable pixels)
    // whenever it changes; the camera frames the map again for it (CameraController).
    void FollowScreenSize(int width, int height)
    {
        const engine::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
        if (ui != nullptr) ui->SetScreenSize(size);
        if (input != nullptr) input->SetScreenSize(size);
        if (CameraController* camera = GameEntry::Camera())
            if (engine::Camera* view = camera->GetCamera()) view->SetPixelSize(width, height);
    }

    void SetSafeArea(const engine::ScreenInsets& insets, int width, int height)
    {
        if (ui == nullptr) return;
        const float w = static_cast<float>(std::max(0, width - insets.Left - insets.Right));
        const float h = static_cast<float>(std::max(0, height - insets.Top - insets.Bottom));
        ui->SetSafeArea({static_cast<float>(insets.Left), static_cast<float>(insets.Bottom), w, h});
    }

    // The session ends while the renderer that holds the UI's textures is still there.
    ~GameWorld()
    {
        if (ui != nullptr) ui->ReleaseTextures();
        GameEntry::OnExitGame();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    bool Start(const GameApp::Options& options, bool dataFolderJournal)
    {
        scene.Frame(0.0f); // the entry's start-up: settings, catalogue, the main menu's demo
        std::vector<std::string> errors;
        std::vector<std::filesystem::path> outputs;
        if (dataFolderJournal) outputs.push_back(engine::Files::PersistentDataPath() / RunJournal::RunFileName);
        if (!options.JournalPath.empty()) outputs.emplace_back(options.JournalPath);
        journal->SetOutputs(std::move(outputs));
        journal->SetKeepsRecords(dataFolderJournal);
        if (options.SeedGiven) journal->SetNextSeed(options.Seed);
        if (!options.ScriptPath.empty()) {
            HeadlessScript::ParseResult parsed = HeadlessScript::Load(options.ScriptPath, options.ScriptPath);
            if (!parsed.Ok()) {
                for (const std::string& e : parsed.Errors) engine::Log::Error(e);
                return false;
            }
            script.emplace(std::move(parsed));
            m_Seconds = options.Seconds;
            script->SetScreenshotCallback([this](const std::string& path) { capture->Request(path); });
        }
        if (!options.ReplayPath.empty()) return StartReplay(options);
        if (!options.LevelPath.empty()) {
            std::optional<HeadlessRunner::LevelText> level = HeadlessRunner::ReadLevel(options.LevelPath, errors);
            if (!level || !HeadlessRunner::EnterLevel(scene, *level, errors)) {
                for (const std::string& e : errors) engine::Log::Error(e);
                return false;
            }
            HeadlessRunner::StartSpeed(scene, options.Speed);
        }
        return true;
    }

    bool StartReplay(const GameApp::Options& options)
    {
        Journal::ParseResult loaded = Journal::Load(options.ReplayPath);
        std::vector<std::string> errors;
        std::optional<HeadlessRunner::LevelText> level;
        if (loaded.Value)
            level = HeadlessRunner::ReadLevel(options.LevelPath.empty() ? loaded.Value->Level : options.LevelPath, errors);
        else
            errors.push_back(loaded.Error);
        if (level) {
            if (options.LevelPath.empty()) level->Source = loaded.Value->Level;
            if (std::optional<std::string> why = RunJournal::CheckFits(*loaded.Value, level->Text, options.ReplayPath))
                errors.push_back(*why);
        }
        if (errors.empty()) {
            journal->SetNextReplay(std::move(*loaded.Value), RunJournal::ReplayKind::Watch);
            if (HeadlessRunner::EnterLevel(scene, *level, errors)) HeadlessRunner::StartSpeed(scene, options.Speed);
        }
        for (const std::string& e : errors) engine::Log::Error(e);
        return errors.empty();
    }

    // Runs one display frame, the script's due lines first. False once a script has played out
    // by the headless rule and every screenshot it asked for is saved.
    bool Frame(float seconds)
    {
        if (script) {
            if (!m_Started) {
                m_Started = true;
                m_StartGame = scene.GetTime().GameTime();
            }
            script->BeforeFrame(scene);
            if (script->Finished() && !capture->Pending() &&
                HeadlessRunner::RunIsOver(scene.GetTime(), scene.GetTime().GameTime() - m_StartGame, m_Seconds))
                return false;
        }
        clock->Advance(seconds);
        return true;
    }

    // The exit code a played script earns: 1 when one of its expectations failed.
    int ScriptCode() const
    {
        if (!script) return 0;
        for (const std::string& failure : script->Failures()) engine::Log::Error(failure);
        return script->ExpectFailures() > 0 || script->GaveUp() ? 1 : 0;
    }

    std::optional<ScriptPlayer> script;

private:
    double m_Seconds = 0.0;
    double m_StartGame = 0.0;
    bool m_Started = false;
};

void SeedRandom(const GameApp::Options& options)
{
    const std::uint64_t seed = options.SeedGiven
        ? options.Seed
        : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Shared().Seed(seed);
}

int RunOffscreen(const GameApp::Options& options)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Offscreen(options.Width, options.Height);
    if (!renderer) {
        engine::Log::Error("Cannot create an offscreen renderer.");
        return 1;
    }
    int code = 0;
    {
        GameWorld world(*renderer, nullptr, engine::AudioDeviceMode::Silent, options.Speed);
        if (options.SafeArea) world.SetSafeArea(*options.SafeArea, renderer->Width(), renderer->Height());
        if (!world.Start(options, false)) code = 1;
        for (int i = 0; i < options.Frames && code == 0; ++i)
            if (!world.Frame(1.0f / 60.0f)) break;
        world.journal->Save();
        if (code == 0) code = world.ScriptCode();
        if (code == 0 && !renderer->SavePng(options.Screenshot)) {
            engine::Log::Error("Cannot write the screenshot " + options.Screenshot + ".");
            code = 1;
        }
    }
    GameEntry::Event().Update();
    return code;
}

// The game in a window, one frame per Step: the desktop calls Step in a loop, a browser once per
// animation frame. Finish ends the session and gives the exit code.
class WindowSession {
public:
    static std::unique_ptr<WindowSession> Open(const GameApp::Options& options)
    {
        // Audio starts with the audio device, which keeps its back ends' noise off the terminal too.
        const int started = [] {
            engine::QuietStderr quiet;
            return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }();
        if (started != 0) {
            engine::Log::Error(std::string("SDL could not start: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        std::unique_ptr<WindowSession> session(new WindowSession(options));
        session->m_Window = engine::Window::Create("Refract", options.Width, options.Height);
        if (!session->m_Window) return nullptr;
        session->m_Window->SetIcon(GameApp::IconPath);
        session->m_Renderer = engine::Renderer::ForWindow(session->m_Window->Native());
        if (!session->m_Renderer) return nullptr;
        session->m_World = std::make_unique<GameWorld>(
            *session->m_Renderer, session->m_Window->Native(), engine::AudioDeviceMode::Auto, options.Speed);
        session->ApplySafeArea();
        if (!session->m_World->Start(options, true)) session->m_Code = 1;
        session->m_Running = session->m_Code == 0;
        session->m_Last = SDL_GetPerformanceCounter();
        return session;
    }

    ~WindowSession()
    {
        m_World.reset();
        GameEntry::Event().Update();
        m_Renderer.reset();
        m_Window.reset();
        SDL_Quit();
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Reads the events, runs one frame with the measured real time and presents it. False once
    // the session is over.
    bool Step()
    {
        if (!m_Running) return false;
        GameWorld& world = *m_World;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) m_Running = false;
            // The system may end a program in the background without a word.
            if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_TERMINATING) {
                world.journal->Save();
                world.journal->OfferRecord();
            }
            // A renderer that lost its target textures' pixels has the cached ground drawn anew.
            if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
                if (auto* render = world.scene.GetSystem<engine::RenderSystem>()) render->InvalidateCachedLayer();
            if (m_Window->HandleEvent(event)) continue;
            // The panel sees every event; it takes none from the game.
            if (world.gui) world.gui->HandleEvent(event);
            ScaleToPixels(event, m_Window->PixelScale());
            // The gestures queue the event before the UI acts on it, so a press that changes
            // the screen is cancelled with the rest (UIManager::CloseAllUIForm).
            if (world.input != nullptr) world.input->Feed(event);
            if (world.ui != nullptr) world.ui->HandleEvent(event);
        }
        world.FollowScreenSize(m_Renderer->Width(), m_Renderer->Height());
        ApplySafeArea();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const float dt = std::min(static_cast<float>(static_cast<double>(now - m_Last) / frequency), GameApp::MaxFrameSeconds);
        m_Last = now;
        if (!world.Frame(dt)) m_Running = false; // a played-out script ends the session
        ++m_Frame;
        if (m_Options.MaxFrames > 0 && m_Frame >= m_Options.MaxFrames) m_Running = false;
        return m_Running;
    }

    int Finish()
    {
        m_World->journal->Save();
        m_World->journal->OfferRecord();
        if (m_Code == 0) m_Code = m_World->ScriptCode();
        return m_Code;
    }

private:
    explicit WindowSession(const GameApp::Options& options) : m_Options(options) {}

    // The host's safe area (a phone's notch, in a browser) wins over the one given as an option;
    // both follow the drawable size as the window turns or resizes.
    void ApplySafeArea()
    {
        std::optional<engine::ScreenInsets> insets = engine::Platform::HostSafeArea();
        if (!insets) insets = m_Options.SafeArea;
        if (insets) m_World->SetSafeArea(*insets, m_Renderer->Width(), m_Renderer->Height());
    }

    GameApp::Options m_Options;
    std::unique_ptr<engine::Window> m_Window;
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::unique_ptr<GameWorld> m_World;
    bool m_Running = false;
    int m_Code = 0;
    int m_Frame = 0;
    Uint64 m_Last = 0;
};

int RunWindow(const GameApp::Options& options)
{
    std::shared_ptr<WindowSession> session = WindowSession::Open(options);
    if (!session) return 1;
    return engine::Platform::RunFrames([session] { return session->Step(); },
        [session]() mutable {
            const int code = session->Finish();
            session.reset();
            return code;
        });
}

} // namespace

int GameApp::Run(const Options& options)
{
    SeedRandom(options);
    if (!options.Screenshot.empty()) return RunOffscreen(options);
    return RunWindow(options);
}
