/*
 * Picks a render quality from a renderer string by looking for known CPU rasterizer words in it,
 * and converts quality levels to and from text.
 */
#include "render/RenderQuality.h"

#include <algorithm>
#include <cctype>

namespace tumble {

namespace {

// Words of the GL_RENDERER strings of CPU rasterizers, compared without case.
constexpr std::string_view kSoftwareRenderers[] = {"llvmpipe",          "softpipe",          "swrast",
                                                   "swiftshader",       "software rasterizer", "software renderer",
                                                   "basic render driver", "gdi generic"};

bool ContainsWithoutCase(std::string_view text, std::string_view word) {
  // The cast comes first because std::tolower is undefined for negative values other than EOF,
  // which a plain char may hold.
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

std::string_view QualityName(RenderQuality quality) { return quality == RenderQuality::Low ? "low" : "high"; }

std::optional<RenderQuality> ParseQuality(std::string_view name) {
  // Matches exactly, case included: "Low" gives nullopt.
  if (name == "low") return RenderQuality::Low;
  if (name == "high") return RenderQuality::High;
  return std::nullopt;
}

bool IsSoftwareRenderer(std::string_view renderer) {
  // One listed word anywhere is enough, so "Mesa LLVMPIPE" matches; an empty string matches none,
  // which makes AutomaticQuality choose High.
  return std::any_of(std::begin(kSoftwareRenderers), std::end(kSoftwareRenderers),
                     [&](std::string_view word) { return ContainsWithoutCase(renderer, word); });
}

RenderQuality AutomaticQuality(std::string_view renderer) {
  return IsSoftwareRenderer(renderer) ? RenderQuality::Low : RenderQuality::High;
}

}  // namespace tumble
