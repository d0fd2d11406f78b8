#pragma once

#include "render/Font.h"
#include "render/RenderBackend.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tumble {

/// Draws nothing. Recording (for tests), it keeps what it was asked to draw: a copy of the last frame's
/// batches (not its instances: the render system keeps those), allocating only when a frame has more
/// batches than any before. Not recording (headless runs), it asks for no frames at all.
class NullRenderBackend : public RenderBackend {
public:
  explicit NullRenderBackend(bool recordFrames = true) : recording(recordFrames) {}

  /// What one frame asked for.
  struct Counts {
    std::uint32_t batches = 0;         ///< draw calls of the scene pass
    std::uint32_t instances = 0;       ///< primitives drawn
    std::uint32_t shadowCasters = 0;   ///< primitives drawn into the shadow map
    std::uint32_t rects = 0;
    std::uint32_t images = 0;
    std::uint32_t texts = 0;
    std::uint32_t glyphs = 0;          ///< glyph quads the texts lay out to, effects not counted
    bool hasCamera = false;
  };

  void DrawFrame(const RenderFrame& frame) override;
  bool LooksAtFrames() const override { return recording; }

  /// Frames drawn so far.
  std::uint64_t Frames() const { return frames; }
  const Counts& LastCounts() const { return last; }
  std::span<const MeshBatch> LastBatches() const { return batches; }

private:
  bool recording = true;
  std::uint64_t frames = 0;
  Counts last;
  std::vector<MeshBatch> batches;
  std::vector<GlyphQuad> glyphScratch;
};

}  // namespace tumble
