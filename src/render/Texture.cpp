/*
 * Holds image pixels that are given at once, loaded from a file or painted on demand. Whichever
 * way they arrive, their byte count is checked against width, height and format, and a mismatch is
 * logged and replaced by white, so a reader can rely on the size of non-empty pixels. Each
 * construction takes a fresh serial from a shared counter.
 */
#include "render/Texture.h"

#include "engine/Log.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace tumble {

namespace {

// Atomic, so textures made on different threads still get different serials; 0 is never handed out
// first, as counting starts at 1.
std::atomic<std::uint64_t> nextSerial{1};

std::size_t BytesPerPixel(Texture::Format format) { return format == Texture::Format::Rgba8 ? 4 : 1; }

}  // namespace

Texture::Texture(int w, int h, Format f, std::vector<std::uint8_t> data)
    : width(w), height(h), format(f), pixels(std::move(data)), serial(nextSerial.fetch_add(1)) {
  // The sign tests come first: a negative size cast to size_t would become a huge number.
  const bool sized = w > 0 && h > 0 &&
                     pixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * BytesPerPixel(f);
  if (sized) return;
  Log::Error("Texture: {} bytes do not make a {}x{} image of {} bytes a pixel; using a white pixel", pixels.size(),
             w, h, BytesPerPixel(f));
  width = 1;
  height = 1;
  // 255 in every byte is opaque white in both formats.
  pixels.assign(BytesPerPixel(f), 255);
}

Texture::Texture(int w, int h, Format f, Painter paint)
    : width(std::max(w, 1)), height(std::max(h, 1)), format(f), painter(std::move(paint)),
      serial(nextSerial.fetch_add(1)) {
  if (w > 0 && h > 0 && painter) return;
  Log::Error("Texture: cannot paint a {}x{} image{}; using a white one", w, h, painter ? "" : " without a painter");
  painter = nullptr;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(f), 255);
}

void Texture::Paint() const {
  if (!painter) return;
  pixels = painter();
  // An empty painter marks the image as done, so later calls return at once; it also lets go of
  // whatever the painter captured.
  painter = nullptr;
  const std::size_t wanted = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(format);
  if (pixels.size() != wanted) {
    Log::Error("Texture: the painter gave {} bytes for a {}x{} image of {} bytes a pixel; using a white one",
               pixels.size(), width, height, BytesPerPixel(format));
    pixels.assign(wanted, 255);
  }
}

std::unique_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 makes stb_image convert to RGBA whatever the file holds; channels only receives
  // the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    Log::Error("Texture: cannot read '{}': {}", path, stbi_failure_reason() != nullptr ? stbi_failure_reason() : "?");
    return nullptr;
  }
  // Copied into a vector because stb_image's buffer has to go back through stbi_image_free.
  std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_unique<Texture>(w, h, Format::Rgba8, std::move(rgba));
}

}  // namespace tumble
