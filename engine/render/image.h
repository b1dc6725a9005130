// Image: RGBA8 pixels in memory, rows top to bottom. Decoded from PNG, written to PNG, and
// what a screenshot reads back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes, row 0 at the top

  bool empty() const { return width <= 0 || height <= 0; }
  /// The pixel at (x, y), y counted from the top; transparent black outside the image.
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color c);
  /// A width × height image filled with one colour.
  static Image filled(int width, int height, Color c);
};

/// Decodes PNG bytes; nullopt when they are not a PNG stb can read.
std::optional<Image> decodePng(std::string_view bytes);
/// Writes the image as PNG; false when the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine
