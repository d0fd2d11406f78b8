#pragma once

#include <cstdint>
#include <functional>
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
  /// Gives the pixels of a width × height image of `format`.
  using Painter = std::function<std::vector<std::uint8_t>()>;
  /// An image painted when Paint is called: a window paints every picture before its first frame and a
  /// backend before an upload, and a run without a window never pays for it. Pixels that do not match the
  /// size are logged and give a white image of that size, which keeps the size a caller may already have read.
  Texture(int width, int height, Format format, Painter paint);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Reads a PNG (or any image stb_image reads) as RGBA; nullptr, with an error in the log, when the file
  /// is missing or unreadable.
  static std::unique_ptr<Texture> Load(const std::string& path);

  int Width() const { return width; }
  int Height() const { return height; }
  Format PixelFormat() const { return format; }
  /// Empty for an image made with a painter until it is painted.
  std::span<const std::uint8_t> Pixels() const { return pixels; }
  /// Paints an image made with a painter, once; nothing for one made with its pixels.
  void Paint() const;
  /// Unique in the process, never reused: how backends tell their uploads apart.
  std::uint64_t Serial() const { return serial; }

private:
  int width = 1;
  int height = 1;
  Format format = Format::Rgba8;
  mutable std::vector<std::uint8_t> pixels;
  mutable Painter painter;  // empty once painted
  std::uint64_t serial = 0;
};

}  // namespace tumble
