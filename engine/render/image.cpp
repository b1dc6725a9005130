/*
 * Gives access to RGBA8 pixels as float colours and converts images from and to PNG through stb.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return {0, 0, 0, 0};
  // Widening y before the multiply computes the offset in size_t, so a large image does not
  // overflow int.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return;
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

Image Image::filled(int width, int height, Color c) {
  Image image{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, c);
  return image;
}

std::optional<Image> decodePng(std::string_view bytes) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data)
    return std::nullopt;
  // The 4 passed to stb forces four channels whatever the file holds, hence w * h * 4. The vector
  // copies the pixels, so stb's buffer can be freed next.
  Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
  stbi_image_free(data);
  return image;
}

bool writePng(const Image& image, const std::filesystem::path& path) {
  if (image.empty())
    return false;
  // The last argument is the row stride in bytes; rows are packed without padding.
  return stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

}  // namespace engine
