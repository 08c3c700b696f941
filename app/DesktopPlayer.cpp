#include "app/DesktopPlayer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CITYDRIVE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITYDRIVE_LEAK_CHECKED 1
#endif
#endif
#if CITYDRIVE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/ServiceScreen.h"
#include "app/ServiceScreenOverlay.h"
#include "app/UiInputRouter.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/ConsoleWindow.h"
#include "platform/backend/sdl/SdlAudioOutput.h"
#include "platform/backend/sdl/SdlInputBridge.h"
#include "platform/backend/sdl/SdlLogRouting.h"
#include "platform/backend/sdl/SdlUiEvents.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/device/AppPauseTracker.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/device/FrameLimiter.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/mobile/ServicesConfig.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/render/gl/GlUiRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RealClock.h"
#include "platform/runtime/World.h"
#include "platform/ui/UIDrawList.h"

namespace {

constexpr double kDefaultScreenshotDelay = 1.0;
// A --when that never comes must not keep an automated run waiting for good.
constexpr double kLongestScreenshotWait = 60.0;

// A new player's stand-in services publish what the live remote settings would: ads on, without
// a cap between interstitials, so the boot flow's and the menu's ads show. Written once beside
// the settings; edit it (or delete it) to change that. Headless runs keep the plain defaults.
void WriteServicesDefaults(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / cd::ServicesConfig::kFileName;
    std::error_code error;
    if (std::filesystem::exists(file, error) || error) return;
    std::filesystem::create_directories(dataDir, error);
    std::ofstream out(file);
    out << "{\n  \"remote\": { \"values\": { \"ADSSwitch\": true, \"AdFrequencyTime\": 0 } }\n}\n";
    out.close();
    if (out)
        cd::Log::Info(fmt::format("services: wrote the player's {} (ads on)", file.string()));
    else
        cd::Log::Warning(
            fmt::format("services: cannot write {}; the stand-ins use their defaults", file.string()));
}

// Dear ImGui for the window, ended in the right order.
class ImGuiLayer {
  public:
    ImGuiLayer(cd::SdlWindow& window, const std::string& iniFile) : iniFile_(iniFile) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = iniFile_.c_str();
        ImGui::StyleColorsDark();
        // The console keeps ImGui's own font; the simulated service screens get a big DejaVu face
        // (with the dash of their titles) when it is installed.
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->AddFontDefault();
        static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
        const std::string bold = cd::FontAtlas::DefaultFile(cd::FontAtlas::Face::Bold).string();
        if (FILE* probe = std::fopen(bold.c_str(), "rb")) {
            std::fclose(probe);
            large_ = io.Fonts->AddFontFromFileTTF(bold.c_str(), 34.0f, nullptr, kRanges);
        }
        ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    ~ImGuiLayer() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void BeginFrame() {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
    }
    void EndFrame() {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    ImFont* large() const { return large_; }

  private:
    std::string iniFile_;
    ImFont* large_ = nullptr;
};

bool IsConsoleKey(const cd::InputBindings& bindings, SDL_Scancode code) {
    const cd::InputActionBinding* console = bindings.Find(cd::InputActions::kConsole);
    if (!console) return false;
    for (const auto& source : console->positive)
        if (source.kind == cd::InputSource::Kind::Key && source.code == code) return true;
    return false;
}

void SleepFor(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Prints what the renderer cost, averaged over about a second of frames.
class RenderProfile {
  public:
    void Add(const cd::RenderStats& stats) {
        build_ += stats.buildMilliseconds;
        submit_ += stats.submitMilliseconds;
        drawCalls_ += stats.drawCalls;
        ++frames_;
    }
    void PrintEverySecond(double now, std::ostream& out) {
        if (start_ < 0.0) start_ = now;
        if (now - start_ < 1.0 || frames_ == 0) return;
        const double n = frames_;
        out << fmt::format(
                   "render: {:.3f} ms/frame CPU (scene walk {:.3f}, GL submit {:.3f}), {:.0f} draw calls, "
                   "{:.1f} fps",
                   (build_ + submit_) / n, build_ / n, submit_ / n, drawCalls_ / n, n / (now - start_))
            << std::endl;
        *this = RenderProfile{};
        start_ = now;
    }

  private:
    double build_ = 0.0, submit_ = 0.0, drawCalls_ = 0.0;
    int frames_ = 0;
    double start_ = -1.0;
};

class Player {
  public:
    Player(const AppOptions& options, std::ostream& out, std::ostream& errors, cd::SdlWindow& window)
        : options_(options),
          out_(out),
          errors_(errors),
          window_(window),
          // An automated run (a screenshot, a frame count) must finish even when another window
          // takes the focus on a shared display.
          pause_(!(options.screenshot.has_value() || options.frames > 0)) {}

    int Run();

  private:
    void PumpEvents(cd::InputSystem& input, cd::ConsoleWindow& console, UiInputRouter& router,
                    ServiceScreen& services);
    bool TakeScreenshot();

    const AppOptions& options_;
    std::ostream& out_;
    std::ostream& errors_;
    cd::SdlWindow& window_;
    cd::AppPauseTracker pause_;
    cd::SdlInputBridge bridge_;
    cd::FrameLimiter limiter_;
    std::vector<SDL_Event> pending_, deferred_;
    std::vector<SDL_Scancode> pressedNow_;
    bool quit_ = false;
    int status_ = HeadlessRunner::kSuccess;
};

void Player::PumpEvents(cd::InputSystem& input, cd::ConsoleWindow& console, UiInputRouter& router,
                        ServiceScreen& services) {
    const ImGuiIO& io = ImGui::GetIO();
    const int height = window_.drawableSize().y;
    const glm::vec2 drawable(window_.drawableSize());
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_.handle(), &windowWidth, &windowHeight);
    const glm::vec2 windowSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    bool swallowText = false;
    // A key pressed and let go between two frames would never be seen down by the overlay (it
    // reads key states once a frame), so such a release waits for the next frame.
    pressedNow_.clear();
    pending_.swap(deferred_);
    deferred_.clear();
    SDL_Event event;
    size_t next = 0;
    while (next < pending_.size() ? (event = pending_[next++], true) : SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_KEYDOWN) pressedNow_.push_back(event.key.keysym.scancode);
        if (event.type == SDL_KEYUP && std::find(pressedNow_.begin(), pressedNow_.end(),
                                                 event.key.keysym.scancode) != pressedNow_.end()) {
            deferred_.push_back(event);
            continue;
        }
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            const SDL_Scancode code = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (code == SDL_SCANCODE_F11 ||
                (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
                window_.ToggleFullscreen();
                continue;
            }
            if (IsConsoleKey(input.bindings(), code)) {
                console.Toggle();
                // The key's character must not land in the console's input line.
                swallowText = true;
                continue;
            }
        }
        if (event.type == SDL_TEXTINPUT && swallowText) {
            swallowText = false;
            continue;
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input.ReleaseAll();
                        router.ReleaseAll(drawable);
                        pause_.FocusLost();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input.ReleaseAll();
                        router.ReleaseAll(drawable);
                        pause_.Minimised();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        pause_.Restored();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        pause_.FocusGained();
                        break;
                    default:
                        break;
                }
                break;
            default: {
                const auto key = cd::SdlUiEvents::KeyOf(event);
                if (services.fullScreen() || services.dialog()) {
                    // The simulated ad, consent form or review card covers the game and takes every
                    // press; releases still reach the game so that nothing stays held. Enter or
                    // Escape closes the ad or picks the dialog's default answer, unless they end a
                    // line typed in the console.
                    if (key && !io.WantTextInput &&
                        (*key == cd::SdlUiEvents::Key::Submit || *key == cd::SdlUiEvents::Key::Cancel)) {
                        if (services.fullScreen())
                            services.Close();
                        else
                            services.AnswerDefault();
                    }
                    bridge_.Handle(event, input, true, true, height);
                    if (auto pointer = cd::SdlUiEvents::PointerOf(event, windowSize, drawable);
                        pointer && pointer->phase == cd::SdlUiEvents::Phase::Up)
                        router.Pointer(*pointer, drawable);
                    break;
                }
                bridge_.Handle(event, input, io.WantCaptureKeyboard, io.WantCaptureMouse, height);
                if (auto pointer = cd::SdlUiEvents::PointerOf(event, windowSize, drawable);
                    pointer && (!io.WantCaptureMouse || pointer->phase == cd::SdlUiEvents::Phase::Up))
                    router.Pointer(*pointer, drawable);
                if (key && !io.WantCaptureKeyboard) router.Key(*key);
                break;
            }
        }
    }
}

bool Player::TakeScreenshot() {
    const glm::ivec2 size = window_.drawableSize();
    const std::string error = cd::PngWriter::Write(*options_.screenshot, size.x, size.y,
                                                   cd::GlScreenshot::ReadWindow(size.x, size.y));
    if (!error.empty()) {
        errors_ << "citydrive: screenshot failed: " << error << std::endl;
        return false;
    }
    out_ << "screenshot = " << options_.screenshot->string() << std::endl;
    return true;
}

int Player::Run() {
    if (options_.freshData &&
        !GameSession::DeleteSettingsFile(cd::DataFolder::Resolve(options_.dataDir), errors_))
        return HeadlessRunner::kFailure;
    cd::ConsoleWindow console;
    auto clock = std::make_shared<cd::RealClock>();
    WriteServicesDefaults(cd::DataFolder::Resolve(options_.dataDir));
    GameSession session(options_, clock, console.output());
    console.Attach(session.console());
    cd::World& world = session.world();
    cd::Device& device = world.Service<cd::Device>();
    // Sound through the default audio device; with none (a CI display, no sound card) Open says
    // why in one warning and the game plays on silently into the recorder.
    world.Service<cd::AudioSystem>().SetOutput(cd::SdlAudioOutput::Open());
    cd::InputSystem& input = world.Service<cd::InputSystem>();
    input.SetBindings(cd::InputBindings::LoadOrCreate(session.dataDir() / cd::InputBindings::kFileName));

    // Here the player closes a shown ad from its simulated screen, and answers the consent form
    // and the review card from their dialogs.
    session.services().ads().settings().closeByItself = false;
    session.services().consent().SetWaitForPlayer(true);
    session.services().review().SetWaitForPlayer(true);
    ServiceScreen serviceScreen(session.services());
    UiInputRouter router(world);

    ImGuiLayer imgui(window_, (session.dataDir() / "imgui.ini").string());
    std::unique_ptr<cd::GlRenderBackend> backend;
    std::unique_ptr<cd::GlUiRenderer> ui;
    try {
        backend = std::make_unique<cd::GlRenderBackend>();
        ui = std::make_unique<cd::GlUiRenderer>();
    } catch (const std::exception& error) {
        errors_ << "citydrive: the renderer cannot start: " << error.what() << std::endl;
        return HeadlessRunner::kFailure;
    }
    cd::SceneRenderer renderer;
    RenderProfile profile;
    cd::UIDrawList uiList;
    const auto renderHook = world.AddHook(cd::FramePhase::Render, [&] {
        const glm::ivec2 size = window_.drawableSize();
        renderer.Render(*backend, size.x, size.y);
        uiList.Build(world, glm::vec2(size));
        ui->Draw(uiList, size);
        if (options_.profile) profile.Add(renderer.stats());
    });

    // The first scene: the one asked for, else the first of the build.
    std::string scene;
    if (options_.scene) {
        scene = session.SceneToLoad(*options_.scene);
    } else if (!world.buildList.empty()) {
        scene = world.buildList.front();
    }
    bool sceneReady = scene.empty();
    // --when loaded:SCENE counts the frames drawn since that scene loaded; full-screen those since
    // a full-screen screen came up.
    const std::string whenScene =
        options_.when && options_.when->rfind("loaded:", 0) == 0 ? options_.when->substr(7) : "";
    int framesSinceMoment = options_.when ? -1 : 0;
    const auto loaded = world.sceneLoaded.Subscribe([&](const cd::Scene& s) {
        if (s.name == scene) sceneReady = true;
        if (!whenScene.empty() && s.name == whenScene && framesSinceMoment < 0) framesSinceMoment = 0;
    });
    const auto failed = world.sceneLoadFailed.Subscribe([&](const std::string& name, const std::string& why) {
        if (name != scene || sceneReady) return;
        errors_ << "citydrive: scene " << name << " did not load: " << why << std::endl;
        status_ = HeadlessRunner::kFailure;
        quit_ = true;
    });
    if (!scene.empty()) world.LoadScene(scene);

    const double screenshotDelay = options_.after.value_or(options_.when ? 0.0 : kDefaultScreenshotDelay);
    const double start = clock->Now();
    int frames = 0, framesSinceReady = 0;
    while (!quit_ && !world.quitRequested()) {
        PumpEvents(input, console, router, serviceScreen);
        if (quit_) break;
        window_.SetScreenSaverAllowed(device.sleepTimeout() != cd::Device::kNeverSleep);
        if (pause_.paused()) {
            // A paused app runs no frames; it waits for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            limiter_.Reset();
            continue;
        }
        imgui.BeginFrame();
        serviceScreen.Update(clock->Now(), glm::vec2(window_.drawableSize()));
        if (serviceScreen.fullScreen()) {
            // As on a phone, no game frame runs under a full-screen ad; only its screen is drawn.
            const glm::ivec2 size = window_.drawableSize();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.09f, 0.11f, 0.19f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            world.Frame();
            serviceScreen.Update(clock->Now(), glm::vec2(window_.drawableSize()));
        }
        ServiceScreenOverlay::Draw(serviceScreen, imgui.large());
        console.Draw();
        imgui.EndFrame();
        ++frames;
        if (sceneReady) ++framesSinceReady;
        if (options_.when == "full-screen" && serviceScreen.fullScreen() && framesSinceMoment < 0)
            framesSinceMoment = 0;
        if (framesSinceMoment >= 0) ++framesSinceMoment;
        if (options_.profile) profile.PrintEverySecond(clock->Now(), out_);
        // The screenshot is of a frame of the loaded scene, once the time (and the --when) has come.
        if (options_.screenshot && framesSinceReady >= 2 && framesSinceMoment >= 2 &&
            clock->Now() - start >= screenshotDelay) {
            if (!TakeScreenshot()) status_ = HeadlessRunner::kFailure;
            quit_ = true;
        } else if (options_.when && clock->Now() - start >= kLongestScreenshotWait) {
            errors_ << "citydrive: no screenshot: --when " << *options_.when << " did not come within "
                    << kLongestScreenshotWait << " s" << std::endl;
            status_ = HeadlessRunner::kFailure;
            quit_ = true;
        }
        window_.Present();
        if (options_.frames > 0 && frames >= options_.frames) quit_ = true;
        const double period = cd::FrameLimiter::PeriodFor(device.targetFrameRate(), window_.vsync());
        SleepFor(limiter_.DelayAfterFrame(clock->Now(), period));
    }
    world.sceneLoaded.Unsubscribe(loaded);
    world.sceneLoadFailed.Unsubscribe(failed);
    world.RemoveHook(renderHook);
    return status_;
}

}  // namespace

int DesktopPlayer::Run(const AppOptions& options, std::ostream& out, std::ostream& errors, std::string& why) {
    cd::Log::SetStderrLevel(cd::LogLevel::Warning);
    cd::SdlLogRouting::Install();
    if (!cd::SdlWindow::StartVideo(why)) return kNoDisplay;
    cd::WindowOptions windowOptions;
    auto window = cd::SdlWindow::Open(windowOptions, why);
    if (!window) {
        cd::SdlWindow::StopVideo();
        return kNoDisplay;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        cd::Log::Warning(std::string("input: no game controllers: ") + SDL_GetError());
    out << "citydrive: " << window->Description() << std::endl;
    int status = HeadlessRunner::kFailure;
    try {
        Player player(options, out, errors, *window);
        status = player.Run();
    } catch (const std::exception& error) {
        errors << "citydrive: " << error.what() << std::endl;
        status = HeadlessRunner::kFailure;
    }
#if CITYDRIVE_LEAK_CHECKED
    // The display libraries (Mesa's driver and what it loads) are unloaded with the window and the
    // video, and leaks in code no longer loaded cannot be named or suppressed; the game's objects
    // are gone by now, so the leak check runs here, once, instead of at exit.
    __lsan_do_leak_check();
#endif
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    window.reset();
    cd::SdlWindow::StopVideo();
    return status;
}
