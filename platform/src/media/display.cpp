#include "platform/display.h"

#include "media/sdl_draw_device.h"
#include "media/ui_render.h"
#include "media/world_view.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ark {
namespace {

struct DisplayState {
    bool open = false;
    bool headless = true;
    bool drawHeadless = false;
    bool videoInit = false;
    bool frameDrawn = false;
    bool appPaused = false;
    bool presentWanted = false;              // a frame was drawn since the last Present
    bool probedGl = false, glOnCpu = false;  // what the automatic renderer choice found
    int width = 0, height = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // the off-screen frame of a headless run
    std::unique_ptr<media::SdlDrawDevice> device;
    Image windowFrame;  // a window's last frame, copied while screenshots are wanted
    bool fingerDown = false;
    SDL_FingerID finger = 0;
};

DisplayState& state() {
    static DisplayState s;
    return s;
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

bool OpenHeadless(DisplayState& s) {
    // Nothing here needs a video driver; the hint only matters if other code initialises
    // SDL video later, and an explicit SDL_VIDEODRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // ARGB8888 is the format SDL's software blitters are fastest on; captures convert.
    s.target = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.target) {
        log::Error(SdlError("cannot make the off-screen frame"));
        return false;
    }
    s.renderer = SDL_CreateSoftwareRenderer(s.target);
    if (!s.renderer) {
        log::Error(SdlError("cannot make the software renderer"));
        SDL_FreeSurface(s.target);
        s.target = nullptr;
        return false;
    }
    return true;
}

/// GL_RENDERER of an OpenGL renderer's context (current right after it is made); empty for
/// any other renderer.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool OpenWindow(DisplayState& s, const DisplayOptions& o) {
    // Touches arrive as finger events; synthetic mouse events for them would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The game reads keys, never typed text, so X's input method needs no compose table;
    // reading the locale's (thousands of lines) was a sixth of a warm start's instructions.
    // Only while SDL starts: a browser the game opens later keeps the player's table.
    const bool quietCompose = std::getenv("XCOMPOSEFILE") == nullptr;
    if (quietCompose) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (quietCompose) unsetenv("XCOMPOSEFILE");
    if (!videoStarted) {
        log::Warning(SdlError("no video"));
        return false;
    }
    s.videoInit = true;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.width, s.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        log::Warning(SdlError("cannot open the window"));
        return false;
    }
    const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const bool software = o.renderer == RendererChoice::Software ||
                          (o.renderer == RendererChoice::Auto && o.openGlOnCpu);
    // SDL would otherwise load OpenGL to decide how to show a software frame; on the CPU
    // rasteriser that costs tens of megabytes and a slower present.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!software) {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!s.renderer) log::Info(SdlError("no accelerated renderer, using the software one"));
    }
    if (s.renderer && o.renderer == RendererChoice::Auto) {
        const std::string gl = GlRendererName(s.renderer);
        s.probedGl = true;
        s.glOnCpu = Display::IsSoftwareRasteriser(gl);
        if (s.glOnCpu) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            log::Info("OpenGL draws on the CPU here (" + gl + "); using SDL's software renderer");
            SDL_DestroyRenderer(s.renderer);
            s.renderer = nullptr;
        }
    }
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        log::Warning(SdlError("cannot make a renderer for the window"));
        return false;
    }
    // The view keeps its logical size; SDL scales it to the window and letterboxes the rest,
    // and maps mouse positions back to logical pixels.
    SDL_RenderSetLogicalSize(s.renderer, s.width, s.height);
    return true;
}

/// The renderer's current picture at the logical size (what a window shows, scaled back).
Image ReadRenderer(DisplayState& s) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(s.renderer, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(s.renderer, &sx, &sy);
    const int w = std::max(1, int(std::lround(viewport.w * sx)));
    const int h = std::max(1, int(std::lround(viewport.h * sy)));
    Image image(w, h);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * 4) != 0)
        return {};
    if (w != s.width || h != s.height) image = Resized(image, s.width, s.height);
    return image;
}

Vector2 ToScreen(DisplayState& s, float logicalX, float logicalY) {
    // Input counts from the bottom left, the renderer from the top left.
    return {logicalX, float(s.height) - logicalY};
}

void FeedKey(SDL_Keycode key, bool down) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            Input::FeedKey(KeyCode::Escape, down);
            break;
        case SDLK_SPACE:
            Input::FeedKey(KeyCode::Space, down);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Input::FeedKey(KeyCode::Return, down);
            break;
        case SDLK_w:
            Input::FeedKey(KeyCode::W, down);
            break;
        case SDLK_l:
            Input::FeedKey(KeyCode::L, down);
            break;
        case SDLK_d:
            Input::FeedKey(KeyCode::D, down);
            break;
        case SDLK_m:
            Input::FeedKey(KeyCode::M, down);
            break;
        case SDLK_F1:
            Input::FeedKey(KeyCode::F1, down);
            break;
        default:
            break;
    }
}

void SetAppPaused(DisplayState& s, bool paused) {
    if (s.appPaused == paused) return;
    s.appPaused = paused;
    AudioDevice::SetPaused(paused);
    Engine::Get().SendApplicationPause(paused);
}

void HandleFinger(DisplayState& s, const SDL_TouchFingerEvent& e) {
    // Only the first finger down steers the pointer, as a mouse would.
    if (e.type == SDL_FINGERDOWN && s.fingerDown) return;
    if (e.type != SDL_FINGERDOWN && (!s.fingerDown || e.fingerId != s.finger)) return;
    // With a logical size set, SDL's renderer has already made the finger's 0..1 position
    // relative to the view (clamped to its edges), not to the window.
    const Vector2 p = ToScreen(s, e.x * float(s.width), e.y * float(s.height));
    if (e.type == SDL_FINGERDOWN) {
        s.fingerDown = true;
        s.finger = e.fingerId;
        Input::FeedPointer(p, true);
    } else if (e.type == SDL_FINGERUP) {
        s.fingerDown = false;
        Input::FeedPointer(p, false);
    } else {
        Input::FeedPointerMove(p);
    }
}

}  // namespace

bool Display::Open(const DisplayOptions& options) {
    DisplayState& s = state();
    if (s.open) Close();
    s.width = std::max(1, options.width);
    s.height = std::max(1, options.height);
    s.headless = options.headless;
    Screen::SetSize(s.width, s.height);

    const bool ok = s.headless ? OpenHeadless(s) : OpenWindow(s, options);
    if (!ok) {
        Close();
        return false;
    }
    s.device = std::make_unique<media::SdlDrawDevice>(s.renderer, s.width, s.height, s.target);
    media::DrawDevice::SetCurrent(s.device.get());
    s.open = true;
    if (options.audio && !s.headless) AudioDevice::Open();
    return true;
}

void Display::Close() {
    DisplayState& s = state();
    if (s.device && media::DrawDevice::Current() == s.device.get())
        media::DrawDevice::SetCurrent(nullptr);
    s.device.reset();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.target) SDL_FreeSurface(s.target);
    if (s.open) AudioDevice::Close();
    if (s.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s = DisplayState{};
}

bool Display::IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                            "lavapipe", "gdi generic"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

bool Display::ProbedOpenGl(bool& onCpu) {
    const DisplayState& s = state();
    onCpu = s.glOnCpu;
    return s.probedGl;
}

bool Display::ParseRendererChoice(std::string_view name, RendererChoice& choice) {
    if (name == "auto")
        choice = RendererChoice::Auto;
    else if (name == "software")
        choice = RendererChoice::Software;
    else if (name == "accelerated")
        choice = RendererChoice::Accelerated;
    else
        return false;
    return true;
}

bool Display::IsOpen() {
    return state().open;
}
bool Display::IsHeadless() {
    return !state().open || state().headless;
}
int Display::width() {
    return state().open ? state().width : 0;
}
int Display::height() {
    return state().open ? state().height : 0;
}

bool Display::PumpEvents() {
    DisplayState& s = state();
    if (!s.open || !s.videoInit) return true;
    SDL_Event e;
    bool keepRunning = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                keepRunning = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                Input::FeedPointer(ToScreen(s, float(e.button.x), float(e.button.y)),
                                   e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::FeedPointerMove(ToScreen(s, float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                HandleFinger(s, e.tfinger);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) FeedKey(e.key.keysym.sym, true);
                break;
            case SDL_KEYUP:
                FeedKey(e.key.keysym.sym, false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetAppPaused(s, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetAppPaused(s, false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        keepRunning = false;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The window's picture was lost or rescaled: draw and show it again.
                        if (s.device) s.device->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Engine::Get().SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Engine::Get().SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetAppPaused(s, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        SetAppPaused(s, false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return keepRunning;
}

void Display::Render() {
    DisplayState& s = state();
    if (!s.open || !s.device) return;
    if (s.headless && !s.drawHeadless) return;
    if (!s.headless) {
        // A software renderer draws into the window's own surface; while that holds the view
        // pixel for pixel, pictures are blitted straight onto it (the surface may change with
        // the window, so it is looked up every frame).
        SDL_Surface* surface = s.window ? SDL_GetWindowSurface(s.window) : nullptr;
        const bool exact = surface && surface->w == s.width && surface->h == s.height;
        s.device->SetDirectTarget(exact ? surface : nullptr);
    }
    s.device->BeginFrame();
    media::RenderWorld(*s.device);
    media::RenderUi(*s.device);
    s.device->SetClip({});
    s.device->Flush();
    s.frameDrawn = true;
    if (!s.device->FrameChanged()) return;
    s.presentWanted = true;
    // A window's back buffer is gone after Present, so a wanted screenshot is copied now.
    if (!s.headless && s.drawHeadless) s.windowFrame = ReadRenderer(s);
}

bool Display::FrameChanged() {
    const DisplayState& s = state();
    return s.device && s.device->FrameChanged();
}

void Display::Invalidate() {
    if (DisplayState& s = state(); s.device) s.device->Invalidate();
}

void Display::SetDrawByRegions(bool on) {
    if (DisplayState& s = state(); s.device) s.device->SetDrawByRegions(on);
}

bool Display::DrewByRegions() {
    const DisplayState& s = state();
    return s.device && s.device->DrewByRegions();
}

bool Display::Present() {
    DisplayState& s = state();
    // A frame that matches the one on show is neither drawn nor shown again.
    if (!s.open || s.headless || !s.presentWanted) return false;
    s.presentWanted = false;
    SDL_RenderPresent(s.renderer);
    return true;
}

void Display::SetDrawHeadless(bool draw) {
    state().drawHeadless = draw;
}

Image Display::Capture() {
    DisplayState& s = state();
    if (!s.open || !s.frameDrawn) return {};
    if (!s.headless) return s.windowFrame.empty() ? ReadRenderer(s) : s.windowFrame;
    Image image(s.width, s.height);
    SDL_ConvertPixels(s.width, s.height, s.target->format->format, s.target->pixels,
                      s.target->pitch, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), s.width * 4);
    return image;
}

Color Display::ReadPixel(int x, int y) {
    DisplayState& s = state();
    if (!s.open || !s.frameDrawn || x < 0 || y < 0 || x >= s.width || y >= s.height)
        return Color::Clear();
    if (!s.headless) {
        const uint32_t p = Capture().Get(x, y);
        return {PixelR(p) / 255.0f, PixelG(p) / 255.0f, PixelB(p) / 255.0f, PixelA(p) / 255.0f};
    }
    const auto* row =
        static_cast<const uint8_t*>(s.target->pixels) + size_t(y) * size_t(s.target->pitch);
    Uint32 p;
    std::memcpy(&p, row + size_t(x) * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s.target->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

namespace {

// SDL_image compresses into memory, so that the file is written (and checked) by us; the
// engine's own encoder is the fallback. The buffer fits even a picture that does not compress
// at all.
bool WritePng(Image image, const std::filesystem::path& file, std::string* error) {
    std::vector<uint8_t> bytes(image.pixels.size() * 4 + size_t(image.height) * 8 + 65536);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool encoded = surface && memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
    const Sint64 size = memory ? SDL_RWtell(memory) : -1;
    if (memory) SDL_RWclose(memory);
    if (surface) SDL_FreeSurface(surface);
    if (encoded && size > 0)
        bytes.resize(static_cast<size_t>(size));
    else
        bytes = EncodePng(image);
    return WriteWholeFile(file.string(), bytes, error);
}

}  // namespace

bool Display::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    Image image = Capture();
    if (image.empty()) {
        if (error) *error = "no frame has been drawn";
        return false;
    }
    // No folder is made for it: a path that does not exist is the caller's mistake.
    return WritePng(std::move(image), file, error);
}

bool Display::SavePicture(const Image& picture, const std::filesystem::path& file) {
    if (picture.empty()) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return WritePng(picture, file, nullptr);
}

}  // namespace ark
