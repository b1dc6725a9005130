// Shared by the asset-tree tests: the manifest, the baked root and small readers.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace asset_tree {

/// assets/manifest.json, parsed once.
const nlohmann::json& manifest();
/// $FLICKBEAT_ASSET_ROOT (set by the test harness to the build's asset tree).
std::filesystem::path root();
/// The file's whole content; absent when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);
/// A JSON file of the tree; a discarded value when missing or malformed.
nlohmann::json readJson(const std::filesystem::path& path);

struct Png {
  int width = 0, height = 0;
};
/// Decodes the whole PNG; absent when the file is missing or is not a PNG.
std::optional<Png> decodePng(const std::filesystem::path& path);

/// A master size scaled to a resolution folder, at least one pixel.
int scaled(int master, int folder);

}  // namespace asset_tree
