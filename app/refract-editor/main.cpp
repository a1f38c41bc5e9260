// The map editor: one window with the map view of the level being drawn and the editor's panel.
// Left button paints with the chosen brush, right button erases, Ctrl+Z / Ctrl+Shift+Z undo and
// redo, Ctrl+S saves, the wheel zooms and a middle drag pans. Levels are saved into
// "Resources/Config/Map" under the application data folder (the source tree's data/ when run
// from a build of it, the installed share/refract otherwise; see engine/core/DataFolders.h).
#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include <SDL.h>
#include "app/CommandLine.h"

#include "CreateMapGUI.h"
#include "Play/GameApp.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/DebugGuiSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv)
{
    CLI::App app{"Refract map editor: draw levels with the mouse and save them as level files"};
    app.set_version_flag("--version", std::string("refract-editor ") + REFRACT_VERSION);
    std::string file;
    std::string appDir;
    int frames = 0;
    std::string screenshot;
    app.add_option("FILE", file, "Level file to open (its problems are shown in the panel)")->check(CLI::ExistingFile);
    app.add_option("--app-dir", appDir,
           "Application data folder holding Resources/ (default: the installed share/refract, or the source "
           "tree's data/ for a program in its build tree)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--frames", frames, "Quit after this many frames (0: run until the window closes)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "Save the last frame as a PNG picture (with --frames)");
    CommandLine::LogFlags logFlags;
    CommandLine::AddLogFlags(app, logFlags);
    if (auto status = CommandLine::Parse(app, argc, argv)) return *status;
    CommandLine::ApplyLogFlags(logFlags);

    if (!appDir.empty()) {
        engine::Files::SetApplicationDataPath(appDir);
        engine::ResourceStore::Shared().SetRoot(std::filesystem::path(appDir) / "Resources");
    }

    std::unique_ptr<engine::Window> window = engine::Window::Create("Refract map editor", 1280, 720);
    if (window == nullptr) return 1;
    window->SetIcon(GameApp::IconPath);
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::ForWindow(window->Native(), true);
    if (renderer == nullptr) return 1;
    std::unique_ptr<engine::DebugGui> gui = engine::DebugGui::CreateForWindow(window->Native(), renderer->Native());
    if (gui == nullptr) return 1;

    int status = 0;
    {
        engine::Scene scene;
        scene.AddSystem<engine::RenderSystem>(*renderer);
        scene.AddSystem<engine::DebugGuiSystem>(*gui);

        engine::GameObject* cameraObject = scene.CreateGameObject("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::PixelPerfectCamera>()->SetAssetsPPU(48);
        if (auto templ = engine::ResourceStore::Shared().LoadTemplate("Prefab/Map/Map")) scene.Instantiate(*templ);
        CreateMapGUI* editor = scene.CreateGameObject("CreateMapGUI")->AddComponent<CreateMapGUI>();
        if (!file.empty() && !editor->Open(file)) status = 1;

        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        bool running = true;
        for (int frame = 0; running && (frames == 0 || frame < frames); ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                if (event.type == SDL_QUIT) running = false;
                if (window->HandleEvent(event)) continue;
                gui->HandleEvent(event);
            }
            const Clock::time_point now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            scene.Frame(dt);
        }
        if (!screenshot.empty() && !renderer->SavePng(screenshot)) status = 1;
    }
    gui.reset();
    renderer.reset();
    window.reset();
    SDL_Quit();
    // A file that could not be opened is reported, but the editor still ran on a new level.
    return status == 0 ? 0 : 2;
}
