// WebFetcher: the asset layer's fetcher in the browser. A missing asset is fetched from the
// page's own origin ("assets/<file>", same-origin mode, so neither an address nor a redirect
// can lead elsewhere) with the browser's fetch, its bytes counted as they stream in, and
// written into the in-memory asset tree; the service worker keeps a copy for offline play.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/asset_prefetch.h"

namespace engine {

class WebFetcher final : public AssetFetcher {
 public:
  void fetch(const std::string& file, const std::filesystem::path& destination,
             std::shared_ptr<PrefetchState> state) override;
};

}  // namespace engine
