#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tumble {

/// An image for the overlay, kept on the CPU; a backend uploads it the first time it is drawn and keeps
/// its copy, found by Serial(), for the backend's life. Rows run from the top of the image down, as in
/// image files.
class Texture {
public:
  enum class Format : std::uint8_t {
    Rgba8,   ///< four bytes a pixel, straight (not premultiplied) alpha
    Alpha8,  ///< one byte a pixel: coverage, drawn as white with that alpha (font atlases)
  };

  /// `pixels` holds width × height pixels of `format`; a size that does not match is logged and gives
  /// a 1×1 white texture instead.
  Texture(int width, int height, Format format, std::vector<std::uint8_t> pixels);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Reads a PNG (or any image stb_image reads) as RGBA; nullptr, with an error in the log, when the file
  /// is missing or unreadable.
  static std::unique_ptr<Texture> Load(const std::string& path);

  int Width() const { return width; }
  int Height() const { return height; }
  Format PixelFormat() const { return format; }
  std::span<const std::uint8_t> Pixels() const { return pixels; }
  /// Unique in the process, never reused: how backends tell their uploads apart.
  std::uint64_t Serial() const { return serial; }

private:
  int width = 1;
  int height = 1;
  Format format = Format::Rgba8;
  std::vector<std::uint8_t> pixels;
  std::uint64_t serial = 0;
};

}  // namespace tumble
