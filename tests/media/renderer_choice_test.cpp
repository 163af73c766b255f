// Which renderer a window gets: OpenGL that rasterises on the CPU is passed over for SDL's
// software renderer, which draws this game several times faster.
#include "platform/display.h"

#include <gtest/gtest.h>

namespace ark {
namespace {

TEST(RendererChoice, OpenGlOnTheCpuIsToldFromAGraphicsCard) {
    const struct {
        const char* glRenderer;
        bool onCpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Mesa OffScreen softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},  // not OpenGL at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glRenderer);
        EXPECT_EQ(Display::IsSoftwareRasteriser(c.glRenderer), c.onCpu);
    }
}

TEST(RendererChoice, OnlyTheThreeNamesAreAccepted) {
    RendererChoice choice = RendererChoice::Accelerated;
    EXPECT_TRUE(Display::ParseRendererChoice("software", choice));
    EXPECT_EQ(choice, RendererChoice::Software);
    EXPECT_TRUE(Display::ParseRendererChoice("auto", choice));
    EXPECT_EQ(choice, RendererChoice::Auto);
    for (const char* bad : {"", "Software", "opengl", "soft"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Display::ParseRendererChoice(bad, choice));
        EXPECT_EQ(choice, RendererChoice::Auto);  // unchanged
    }
}

}  // namespace
}  // namespace ark
