// Assets by path, without extension, under one asset root (DESIGN.md, "Assets"). Paths are
// confined to the root: song ids come from data files and are joined into paths.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/asset_prefetch.h"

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

  /// Starts bringing `path` + `extension` into the tree without blocking; watch the result's
  /// progress. An asset already there is done at once; a refused path, or a missing one with no
  /// fetcher installed, fails at once (logged). Asking again while a fetch of the same file runs
  /// returns that fetch; asking after a failure tries again.
  Prefetch prefetch(std::string_view path, std::string_view extension);
  /// The platform's way of fetching missing assets (the web's); none by default.
  void setFetcher(std::unique_ptr<AssetFetcher> fetcher) { fetcher_ = std::move(fetcher); }

 private:
  std::filesystem::path root_;
  std::unique_ptr<AssetFetcher> fetcher_;
  std::map<std::string, std::shared_ptr<PrefetchState>, std::less<>> running_;
};

/// The installed asset tree; by default the root is $FLICKBEAT_ASSET_ROOT, else "assets".
Assets& assets();
void setAssetRoot(const std::filesystem::path& root);

}  // namespace engine
