/*
 * Checks which quality level a driver's renderer string leads to, and that quality names survive a
 * round trip through text.
 */
#include "render/RenderQuality.h"

#include <gtest/gtest.h>

#include <string>

namespace tumble {
namespace {

// GL_RENDERER strings as drivers report them.
TEST(RenderQuality, SoftwareRasterizersAreToldFromGpusByTheirRendererString) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa OffScreen (swrast)", true},
      {"Google SwiftShader", true},
      {"Apple Software Renderer", true},
      {"Software Rasterizer", true},
      {"GDI Generic", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"LLVMPIPE", true},
      // A GPU whose driver names the LLVM it compiles shaders with is no software rasterizer.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
      {"virgl (NVIDIA GeForce RTX 3060)", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // A failed expectation does not end the loop, so the trace tells which string it belongs to.
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
    // The level follows the same verdict: "LLVMPIPE" expects Low despite its capitals, "virgl
    // (NVIDIA GeForce RTX 3060)" expects High.
    EXPECT_EQ(AutomaticQuality(c.renderer), c.software ? RenderQuality::Low : RenderQuality::High);
  }
}

TEST(RenderQuality, NamesReadBackAndNothingElseParses) {
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    // The parse result is an optional; an empty one equals no level, so an unreadable name fails
    // here too.
    EXPECT_EQ(ParseQuality(QualityName(quality)), quality);
  }
  // Unlike renderer strings, names must match exactly: the capital in "Low" and the trailing space
  // in "high " are each enough for refusal.
  for (const char* other : {"", "Low", "medium", "high ", "auto"}) {
    EXPECT_FALSE(ParseQuality(other).has_value()) << "'" << other << "'";
  }
}

}  // namespace
}  // namespace tumble
