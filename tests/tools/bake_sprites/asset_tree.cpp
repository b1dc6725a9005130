/*
 * Gives the asset tests their manifest, root folder and file readers. A file that cannot be read
 * or parsed comes back as an empty optional or a discarded JSON value for the test to judge,
 * whereas manifest() and root() throw.
 */
#include "tests/tools/bake_sprites/asset_tree.h"

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace asset_tree {

const nlohmann::json& manifest() {
  // Parsed on the first call and then shared; if that call throws, the next one tries again.
  static const nlohmann::json m = [] {
    const auto text = readFile(FLICKBEAT_MANIFEST_PATH);
    if (!text)
      throw std::runtime_error("cannot read " FLICKBEAT_MANIFEST_PATH);
    return nlohmann::json::parse(*text);
  }();
  return m;
}

std::filesystem::path root() {
  const char* env = std::getenv("FLICKBEAT_ASSET_ROOT");
  if (env == nullptr)
    throw std::runtime_error("FLICKBEAT_ASSET_ROOT is not set");
  return env;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::json readJson(const std::filesystem::path& path) {
  const auto text = readFile(path);
  if (!text)
    return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(*text, nullptr, false);
}

std::optional<Png> decodePng(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr)
    return std::nullopt;
  stbi_image_free(pixels);
  return Png{w, h};
}

int scaled(int master, int folder) {
  // Master sizes belong to folder 2160: 640 becomes 320 in folder 1080, and 1 in folder 720 rounds
  // to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(master * folder / 2160.0)));
}

}  // namespace asset_tree
