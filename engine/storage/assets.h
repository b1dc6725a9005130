// Assets by path, without extension, under one asset root (DESIGN.md, "Assets"). Paths are
// confined to the root: song ids come from data files and are joined into paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Assets {
 public:
  explicit Assets(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  /// The file for `path` + `extension` (extension with its dot, e.g. ".png") when it exists
  /// inside the root. A path that is absolute, has a ".." segment, a backslash or a NUL, or
  /// leaves the root through a link is refused with a logged line and reads as absent.
  std::optional<std::filesystem::path> resolve(std::string_view path,
                                               std::string_view extension) const;
  /// A text asset: `path` + ".json", else `path` + ".txt". Absent when neither exists.
  std::optional<std::string> readText(std::string_view path) const;
  /// The bytes of `path` + `extension`, absent when it does not exist or is refused.
  std::optional<std::string> readBytes(std::string_view path, std::string_view extension) const;
  /// True when the asset exists and is allowed.
  bool exists(std::string_view path, std::string_view extension) const;

 private:
  std::filesystem::path root_;
};

/// The installed asset tree; by default the root is $FLICKBEAT_ASSET_ROOT, else "assets".
Assets& assets();
void setAssetRoot(const std::filesystem::path& root);

}  // namespace engine
