/*
 * Turns each frame into tallies instead of pixels: it restarts the counts, copies the scene
 * batches, then walks the overlay's commands. Text goes through the font's real layout, so glyph
 * counts come from the same call that positions glyphs.
 */
#include "render/NullRenderBackend.h"

#include "render/Overlay2D.h"

namespace tumble {

void NullRenderBackend::DrawFrame(const RenderFrame& frame) {
  ++frames;
  last = Counts{};
  last.hasCamera = frame.hasCamera;
  // Copied even without a camera, although the scene counts below then stay zero.
  batches.assign(frame.batches.begin(), frame.batches.end());
  if (frame.hasCamera) {
    last.batches = static_cast<std::uint32_t>(frame.batches.size());
    for (const MeshBatch& batch : frame.batches) last.instances += batch.instanceCount;
    for (const MeshBatch& batch : frame.shadowBatches) last.shadowCasters += batch.instanceCount;
  }
  if (frame.overlay == nullptr) return;
  // One glyph per byte is the most a text can need, so the scratch buffer only ever grows to the
  // largest frame's text.
  if (glyphScratch.size() < frame.overlay->TextBytes()) glyphScratch.resize(frame.overlay->TextBytes());
  for (const OverlayCommand& command : frame.overlay->Commands()) {
    switch (command.kind) {
      case OverlayCommand::Kind::Rect: ++last.rects; break;
      case OverlayCommand::Kind::Image: ++last.images; break;
      case OverlayCommand::Kind::Text:
        ++last.texts;
        last.glyphs += static_cast<std::uint32_t>(command.font->Layout(
            frame.overlay->Text(command), command.position, command.pixelSize, command.style.align, glyphScratch));
        break;
    }
  }
}

}  // namespace tumble
