#pragma once
// The window (or the off-screen target of a headless run) and the drawing of a frame.
#include "platform/image.h"
#include "platform/math.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ark {

/// Which SDL renderer a window draws with.
enum class RendererChoice {
    Auto,         // the accelerated one, unless its OpenGL is a software rasteriser
    Software,     // SDL's own software renderer
    Accelerated,  // whatever SDL offers first
};

struct DisplayOptions {
    bool headless = false;  // no window: draw (when asked) into an off-screen target
    int width = 540;
    int height = 960;
    std::string title = "Bubble Ark";
    bool vsync = true;
    bool audio = true;  // try to open the sound device (headless runs never do)
    RendererChoice renderer = RendererChoice::Auto;
    /// An earlier start found OpenGL rasterising on the CPU here: Auto takes the software
    /// renderer at once, without loading OpenGL to look again.
    bool openGlOnCpu = false;
};

class Display {
  public:
    /// Opens the window or the off-screen target and the audio device. Returns false (with a
    /// log line) when no window can be had; the caller may fall back to headless.
    static bool Open(const DisplayOptions& options);
    static void Close();
    /// Whether a window or the off-screen target is open.
    static bool IsOpen();
    /// True when nothing is open or the open display is the off-screen target.
    static bool IsHeadless();
    /// Reads window events into Input; returns false when the user closed the window.
    static bool PumpEvents();
    /// Draws the current scene. Headless runs draw only when a screenshot is wanted. A frame
    /// whose drawings match the last frame's exactly (nothing moved, no picture changed) is
    /// not drawn again: the target still holds it.
    static void Render();
    /// Whether the last Render drew a new frame.
    static bool FrameChanged();
    /// The next Render draws in full even if nothing changed.
    static void Invalidate();
    /// Whether a frame that differs from the last in a few places redraws just those places
    /// (on by default, with the software renderer; the picture is the same either way).
    static void SetDrawByRegions(bool on);
    /// Whether the last Render drew only the places that changed.
    static bool DrewByRegions();
    /// Shows the drawn frame (waits for vsync in a window); does nothing when no new frame
    /// has been drawn since the last one shown. True when a frame was shown.
    static bool Present();
    /// Draws every frame in headless runs too, so a screenshot can be taken at any time.
    static void SetDrawHeadless(bool draw);
    /// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser running on the CPU,
    /// which draws this game far more slowly than SDL's software renderer.
    static bool IsSoftwareRasteriser(std::string_view glRenderer);
    /// Whether the last Open looked at OpenGL to choose the renderer, and what it found.
    static bool ProbedOpenGl(bool& onCpu);
    /// "auto", "software" or "accelerated"; false for anything else.
    static bool ParseRendererChoice(std::string_view name, RendererChoice& choice);
    /// Writes the last drawn frame as PNG. False, with `error` (when given) saying why, when no
    /// frame was drawn or the file could not be written in full (no folder is created for it).
    static bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
    /// Writes a picture as a compressed PNG (through SDL_image; the engine's own uncompressed
    /// encoder when that fails), making the folder if needed.
    static bool SavePicture(const Image& image, const std::filesystem::path& file);

    /// The last drawn frame at the logical size (top row first); empty before the first frame.
    /// In a window it is the copy taken by the last Render while drawing headless was asked for,
    /// else what the renderer still holds.
    static Image Capture();
    /// One pixel of the last drawn frame, (0, 0) at the top left; clear outside the frame.
    /// Reads the headless target directly, so pixel tests can sample many points cheaply.
    static Color ReadPixel(int x, int y);
    /// The logical size the view is drawn at (the options' size), or 0 x 0 when closed.
    static int width();
    static int height();
};

}  // namespace ark
