/*
 * Opens the window and its OpenGL context through SDL, feeds SDL's events to the engine's input
 * and presents finished frames. Create builds these in order and returns null at the first step
 * that has no fallback. Each frame, BeginFrame applies changed display and mouse settings and then
 * drains SDL's event queue; EndFrame swaps the buffers unless the renderer had nothing new to
 * draw. WaitForNextFrame carries out a wait in the form FramePacer gives it. The window and
 * context have shared ownership, so a holder can keep them alive after the platform itself is
 * gone.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlControllers.h"
#include "engine/render/ReferenceCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Gui.h"

namespace engine {

namespace {

constexpr int kFingerIds = 1000;  // SDL's finger ids folded below the engine's own touch ids

#ifdef __EMSCRIPTEN__
constexpr bool kOpenGlEs = true;  // the browser's WebGL2
#else
constexpr bool kOpenGlEs = false;
#endif

// Works from scancodes, which name a key's place on the keyboard, so the result does not change
// with the player's layout. The two range cases need Key's letters and Num1 to Num9 to be
// consecutive, as SDL's are: SDL_SCANCODE_C is two past A and gives Key::A + 2. Zero has its own
// case because SDL puts it after 9.
Key KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_F1:
            return Key::F1;
        default:
            return Key::Unknown;
    }
}

MouseButton MouseButtonOf(Uint8 button) {
    return button == SDL_BUTTON_RIGHT    ? MouseButton::Right
           : button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                         : MouseButton::Left;
}

// The monotonic clock is shared by every process of the machine: the one that started this one reads
// the moment against its own clock.
void ReportPresented(const std::filesystem::path& file, Logbook& log) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::ofstream out(file, std::ios::trunc);
    out << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << "\n";
    // A file that could not be opened leaves the stream failed and the write does nothing, so one
    // test here covers that case as well.
    if (!out) log.Write("Cannot write the first frame's time to " + file.string());
}

struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

}  // namespace

// The window and its GL context live until the platform and the renderer are both gone,
// whatever order the engine drops its subsystems in.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes before the window it belongs to, and the subsystems last. The null tests
    // let a Create that stopped halfway clean up through here.
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
};

struct Platform::Impl {
    std::shared_ptr<GlWindow> gl = std::make_shared<GlWindow>();
    // Borrowed from gl, which destroys it.
    SDL_Window* window = nullptr;
    // Keyed by instance id, which stays with a pad while it is plugged in; device indices shift as
    // pads come and go. Declared after gl and so destroyed before it: the pads are closed before
    // the platform's share of SDL is let go.
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>> controllers;

    // Opens a plugged-in controller by its device index; its joystick, or null.
    SDL_Joystick* OpenController(int deviceIndex) {
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) return nullptr;
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
        controllers[SDL_JoystickInstanceID(joystick)].reset(pad);
        return joystick;
    }
};

// A gamepad made with SDL's virtual joystick, attached at its first use: its changes come back as
// the controller events of a real pad, through the same event loop.
class SdlVirtualGamepad final : public VirtualGamepad {
public:
    explicit SdlVirtualGamepad(Platform& platform) : platform_(platform), sdl_(platform.contextLifetime()) {}
    // The platform closes the controller with the others; detaching makes it unplugged.
    ~SdlVirtualGamepad() override {
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    void SetButton(GamepadButton button, bool down) override {
        // Count is no real button. Unlike the headless pad, this one has no direct way into the
        // input, so a change is dropped when no pad could be attached.
        if (button == GamepadButton::Count || !Attach()) return;
        SDL_JoystickSetVirtualButton(joystick_, sdl::ButtonOf(button), down ? SDL_PRESSED : SDL_RELEASED);
    }
    void SetAxis(GamepadAxis axis, float value) override {
        if (axis == GamepadAxis::Count || !Attach()) return;
        SDL_JoystickSetVirtualAxis(joystick_, sdl::AxisOf(axis), sdl::RawAxis(axis, value));
    }

private:
    // Tries once: success leaves joystick_ set and failure leaves failed_ set, so later changes
    // neither attach again nor repeat the log line.
    bool Attach() {
        if (joystick_) return true;
        if (failed_) return false;
        // A scripted pad plays whether or not the window has the focus (a bare X server gives none).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A script may use the pad before the first picture is shown, when BeginFrame has not
        // started the controllers yet. Calling this again later does nothing.
        platform_.StartControllers();
        index_ = sdl::AttachVirtualController();
        // Opened here as a controller, so it reports the first change that is pumped.
        if (index_ >= 0) joystick_ = platform_.impl_->OpenController(index_);
        if (!joystick_) {
            failed_ = true;
            platform_.Log(std::string("Cannot attach a virtual gamepad: ") + SDL_GetError());
            return false;
        }
        // A new virtual axis reads raw 0, which need not be a trigger's rest position, so both
        // triggers are set to the raw value for 0.0 before anything is pumped.
        for (GamepadAxis trigger : {GamepadAxis::TriggerLeft, GamepadAxis::TriggerRight})
            SDL_JoystickSetVirtualAxis(joystick_, sdl::AxisOf(trigger), sdl::RawAxis(trigger, 0.0f));
        return true;
    }

    // Needed for the first attach, so the platform must still exist when the pad is first used.
    Platform& platform_;
    std::shared_ptr<void> sdl_;  // SDL stays up until the pad is detached
    int index_ = -1;
    // Borrowed from the controller that the platform's Impl keeps open; never closed here.
    SDL_Joystick* joystick_ = nullptr;
    bool failed_ = false;
};

Platform::Platform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because Impl is complete only in this file, and deleting it needs the full type.
Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(Engine& engine, const WindowOptions& options) {
    // Clicks and fingers are fed separately; SDL's synthesized copies would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Copied now, because the offscreen attempt below may overwrite SDL's error text and the
        // log line reports both.
        const std::string reason = SDL_GetError();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            engine.log.Write("Cannot start video (" + reason + "; offscreen: " + SDL_GetError() + ")");
            return nullptr;
        }
        engine.log.Write("No display (" + reason + "), drawing offscreen");
    }
    // From here on, an early return destroys impl, and GlWindow's destructor takes down whatever
    // had been made by then.
    auto impl = std::make_unique<Impl>();
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both. They ask for OpenGL ES 3.0 in the browser and the OpenGL 3.3 core profile
    // elsewhere.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kOpenGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kOpenGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->gl->window = impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, flags);
    if (!impl->window) {
        engine.log.Write(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    impl->gl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->gl->context) {
        engine.log.Write(std::string("Cannot create an ") + (kOpenGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                         " context: " + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->gl->context);
    // The browser paces the frames itself (MainLoop.h).
    if (!kOpenGlEs && options.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    DisableScreenSaver();

    std::unique_ptr<Platform> platform(new Platform(std::move(impl)));
    // With no maxFps the pacer follows the display alone, and with 30 it also caps frames at 30 a
    // second. With 0 or less no pacer is made at all.
    if (!options.maxFps || *options.maxFps > 0) {
        FramePacer::Settings pacing;
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(platform->impl_->window);
        // Where the display or its mode cannot be read, or SDL reports a rate of 0 for unknown,
        // the pacer keeps its default of 60 Hz.
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            pacing.refreshHz = mode.refresh_rate;
        // Asks SDL which interval is in force instead of relying on the request, since the driver
        // may have refused it.
        pacing.swapWaits = options.vsync && SDL_GL_GetSwapInterval() == 1;
        if (options.maxFps) pacing.capHz = *options.maxFps;
        platform->pacer_.emplace(pacing);
        if (!pacing.swapWaits)
            engine.log.Write("No vsync: frames are paced to " +
                             std::to_string(static_cast<int>(pacing.refreshHz)) + " Hz");
    }
    platform->engine_ = &engine;
    // The option is kept apart from the current state: ApplyDisplaySettings uses it to hold full
    // screen on, and fullscreen_ to see whether anything changed.
    platform->fullscreenByOption_ = platform->fullscreen_ = options.fullscreen;
    // Here the option works the other way: without it, the player's setting cannot turn vsync on.
    platform->vsyncAllowed_ = platform->vsync_ = options.vsync;
    platform->firstFrameReport_ = options.firstFrameReport;
    // SDL gives null when no video driver is running, and a string must not be built from that.
    platform->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return platform;
}

glm::ivec2 Platform::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

// The size in pixels, which can exceed windowSize on a high-density display: a 1280x720 window at
// a scale of 2 has 2560x1440. Both sides are at least 1, so callers never get an empty size or
// divide by zero.
glm::ivec2 Platform::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// The void pointer still carries GlWindow's own deleter, so a holder can prolong the window's life
// without knowing its type.
std::shared_ptr<void> Platform::contextLifetime() const {
    return impl_->gl;
}

bool Platform::openGlEs() const {
    return kOpenGlEs;
}

// Without the focus the wish is only remembered; SetFocus applies it when the focus returns, so
// the cursor is not captured while the player is in another window.
void Platform::SetRelativeMouse(bool on) {
    relative_ = on;
    if (focused_) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void Platform::SetFocus(Engine& engine, bool focused) {
    // A repeated focus event stops here, so sounds are not paused or resumed twice and handlers
    // hear only real changes.
    if (focused == focused_) return;
    focused_ = focused;
    if (auto* audio = engine.Find<AudioSystem>()) {
        if (focused)
            audio->ResumeAll();
        else
            audio->PauseAll();
    }
    // A key let go while another window has the focus sends no event here, so without this release
    // it would stay held.
    if (!focused)
        if (auto* input = engine.Find<Input>()) input->ReleaseAll();
    SDL_SetRelativeMouseMode(focused && relative_ ? SDL_TRUE : SDL_FALSE);
    // Runs over a copy, so a handler may add or remove handlers without upsetting this loop.
    auto handlers = focusHandlers_;
    for (auto& h : handlers) h(focused);
}

void Platform::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the handlers run, so one that leads back here returns at once and each is told
    // only once.
    quitNotified_ = true;
    auto handlers = quitHandlers_;
    for (auto& h : handlers) h();
}

void Platform::StartControllers() {
    if (controllersStarted_) return;
    // Set before the attempt, so a failed start is logged once and not tried again every frame.
    controllersStarted_ = true;
    // Controllers already plugged in arrive as device events, like ones plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log(std::string("Game controllers unavailable: ") + SDL_GetError());
}

void Platform::Log(const std::string& line) {
    // The engine is set only near the end of Create, so there may be none to log to yet.
    if (engine_) engine_->log.Write(line);
}

std::unique_ptr<VirtualGamepad> Platform::MakeVirtualGamepad() {
    return std::make_unique<SdlVirtualGamepad>(*this);
}

// The player's display settings, as they change: the window goes full screen or back, the swap waits
// for the display or not (never in a run that asked for no vsync, a scenario's fixed steps).
void Platform::ApplyDisplaySettings(const DisplaySettings& display) {
    // Either source is enough for full screen: a run started with the option stays so even when
    // the player's setting is off.
    const bool fullscreen = display.fullscreen || fullscreenByOption_;
    if (fullscreen != fullscreen_) {
        // Stored before the call, so a change SDL refuses is logged once and not tried again each
        // frame until the setting changes.
        fullscreen_ = fullscreen;
        if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log(std::string("Cannot change the window to ") + (fullscreen ? "full screen" : "a window") +
                ": " + SDL_GetError());
    }
    const bool vsync = display.vsync && vsyncAllowed_;
    if (vsync != vsync_) {
        vsync_ = vsync;
        // If waiting for the display is refused, the interval is set to 0 so that the state is a
        // known one.
        if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) SDL_GL_SetSwapInterval(0);
        // The pacer waits out a refresh itself where the swap no longer does.
        if (pacer_) {
            // Rebuilt from the old settings, so the refresh rate and the cap carry over. The
            // schedule, the idle timer and any distrust of the swap start afresh, as the swap now
            // behaves differently.
            FramePacer::Settings pacing = pacer_->settings();
            pacing.swapWaits = vsync && SDL_GL_GetSwapInterval() == 1;
            pacer_.emplace(pacing);
        }
    }
}

void Platform::BeginFrame(Engine& engine) {
    // Waits until a picture has been presented, so starting the controllers adds nothing to the
    // time before the first one, unless a virtual pad needed them sooner.
    if (presented_ > 0) StartControllers();
    if (auto* display = engine.Find<DisplaySettings>()) ApplyDisplaySettings(*display);
    if (auto* input = engine.Find<Input>(); input && input->relativeMouseWanted() != relative_)
        SetRelativeMouse(input->relativeMouseWanted());
    // Comes last, so the window sizes it reads already follow the display settings applied above.
    PumpEvents(engine);
}

void Platform::PumpEvents(Engine& engine) {
    Input* input = engine.Find<Input>();
    // Read once for the whole loop, so the events of one frame share one fit to the canvas; a
    // resize that arrives while it runs counts from the next frame.
    const glm::ivec2 window = windowSize(), drawable = drawableSize();
    const ReferenceCanvas canvas = ReferenceCanvas::Fit(window.x, window.y);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(engine, false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(engine, true);
                // What the window showed may be gone: the next frame is drawn whatever it holds.
                if (renderer_ &&
                    (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                    renderer_->RequestRepaint();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key is queued as one press and one release.
                // Repeated characters still arrive as text input below.
                if (input && !e.key.repeat) {
                    const Key key = KeyOf(e.key.keysym.scancode);
                    if (key != Key::Unknown) input->QueueKey(key, e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_TEXTINPUT:
                if (input) input->QueueText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // Skips mouse events SDL makes from touches, which already arrive as finger
                // events.
                if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
                    const glm::vec2 at =
                        canvas.ToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    // Only the position is converted to canvas units; the motion is passed on in
                    // the units SDL reports.
                    input->QueuePointerMove(
                        at, {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (input && e.button.which != SDL_TOUCH_MOUSEID) {
                    // In relative mode SDL reports the hidden cursor's place; the UI is not touched then.
                    const glm::vec2 at =
                        canvas.ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    input->QueuePointerButton(MouseButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                              at);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (input) input->QueueWheel(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (input) {
                    // SDL gives finger positions as fractions of the window, so they are scaled up
                    // first: 0.25 across a window 1280 wide is 320, which then goes through the
                    // same conversion as the mouse.
                    const glm::vec2 at = canvas.ToCanvas({e.tfinger.x * static_cast<float>(window.x),
                                                          e.tfinger.y * static_cast<float>(window.y)});
                    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                      : TouchPhase::Moved;
                    // The phases of one finger share SDL's id and so fold to the same number, 2005
                    // to 5 for instance, which keeps a touch in one piece.
                    input->QueueTouch(static_cast<int>(e.tfinger.fingerId % kFingerIds), at, phase);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // In this event `which` is a device index, so the instance id is looked up first.
                // A virtual pad is already open by the time its event arrives, and this test keeps
                // it from being opened again.
                if (!impl_->controllers.contains(SDL_JoystickGetDeviceInstanceID(e.cdevice.which)))
                    impl_->OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here `which` is the instance id, the map's own key. Erasing the entry closes the
                // controller, and an unknown id does nothing.
                impl_->controllers.erase(e.cdevice.which);
                break;
            default:
                if (input) sdl::QueueControllerEvent(e, *input);
                break;
        }
    }
    if (renderer_) renderer_->SetDrawableSize(drawable.x, drawable.y);
    if (auto* screen = engine.Find<Screen>()) screen->SetPixels(drawable.x, drawable.y);
}

// After a swap the back buffer's contents are undefined, so swapping again without drawing could
// show anything. With no renderer to ask, the swap is always made.
void Platform::EndFrame(Engine&) {
    // A frame the renderer did not draw (it would show what is on screen already) is not presented.
    if (!renderer_ || renderer_->drewLastFrame()) SwapBuffers();
}

void Platform::WaitForNextFrame(const FramePacer::Wait& wait) {
    using Clock = FramePacer::Clock;
    if (wait.length <= Clock::duration::zero()) return;
    // Fixed before any waiting, so time spent in SDL's wait counts towards the whole.
    const Clock::time_point due = Clock::now() + wait.length;
    if (wait.endsOnInput) {
        // Events end the wait; SDL counts in whole milliseconds, the rest is slept below.
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(wait.length).count();
        // The null leaves the event in the queue for the next PumpEvents. An idle wait of 99.7 ms
        // gives SDL 99 ms and leaves about 0.7 ms to sleep; a timeout or an error falls through to
        // that sleep.
        if (millis > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(millis)) == 1) return;
    }
    std::this_thread::sleep_until(due);
}

void Platform::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
    // The count passes 1 once, so the report is written for the first swap alone. BeginFrame reads
    // the same count to decide when controllers may start.
    if (++presented_ == 1 && !firstFrameReport_.empty()) ReportPresented(firstFrameReport_, engine_->log);
}

// Draws a fresh frame and reads it back without swapping, so the window keeps the picture it had.
bool Platform::Screenshot(const std::string& path) {
    if (!renderer_) {
        engine_->log.Write("Screenshot needs a renderer");
        return false;
    }
    const glm::ivec2 size = drawableSize();
    // The renderer gets the same size the PNG is written with, so the pixels read back fit the
    // image's rows.
    renderer_->SetDrawableSize(size.x, size.y);
    // The renderer skips a frame that would look the same, so a repaint is requested to make sure
    // there is one to read.
    renderer_->RequestRepaint();
    renderer_->DrawFrame(*engine_);
    renderer_->Finish();
    const std::vector<std::uint8_t> pixels = renderer_->ReadPixels();
    if (!WritePng(path, size.x, size.y, pixels.data())) {
        engine_->log.Write("Cannot write screenshot " + path);
        return false;
    }
    return true;
}

void DisableScreenSaver() {
    SDL_DisableScreenSaver();
}

// For callers without a platform at hand: finds the current engine's, and in a headless run logs a
// line and returns false.
bool Screenshot(const std::string& path) {
    Engine& engine = Engine::Current();
    if (auto* platform = engine.Find<Platform>()) return platform->Screenshot(path);
    engine.log.Write("Screenshots need a window; none in a headless run");
    return false;
}

}  // namespace engine
