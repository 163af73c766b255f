#pragma once
// The window (or the off-screen target of a headless run) and the drawing of a frame.
#include <filesystem>
#include <string>

namespace ark {

struct DisplayOptions {
    bool headless = false;   // no window: draw (when asked) into an off-screen target
    int width = 540;
    int height = 960;
    std::string title = "Bubble Ark";
    bool vsync = true;
    bool audio = true;       // try to open the sound device (headless runs never do)
};

class Display {
public:
    /// Opens the window or the off-screen target and the audio device. Returns false (with a
    /// log line) when no window can be had; the caller may fall back to headless.
    static bool Open(const DisplayOptions& options);
    static void Close();
    static bool IsOpen();
    /// Reads window events into Input; returns false when the user closed the window.
    static bool PumpEvents();
    /// Draws the current scene. Headless runs draw only when a screenshot is wanted.
    static void Render();
    /// Shows the drawn frame (waits for vsync in a window).
    static void Present();
    /// Draws every frame in headless runs too, so a screenshot can be taken at any time.
    static void SetDrawHeadless(bool draw);
    /// Writes the last drawn frame as PNG.
    static bool SaveScreenshot(const std::filesystem::path& file);
};

}  // namespace ark
