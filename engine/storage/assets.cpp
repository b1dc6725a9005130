/*
 * Turns asset paths into files under one root, reads them and starts fetches for missing ones.
 * Lookups go through resolve(), which checks the path's text first and its real location after;
 * readBytes(), readText() and exists() build on it. prefetch() keeps the fetches under way in
 * running_, so callers asking for the same file share one state.
 */
#include "engine/storage/assets.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Compares whole segments, so "a/../b" is caught at its second segment while "a..b" passes.
bool hasDotDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (path.substr(start, end - start) == "..")
      return true;
    if (slash == std::string_view::npos)
      break;
    start = slash + 1;
  }
  return false;
}

/// Why the path is refused, or nullptr when its text is acceptable.
const char* textualProblem(std::string_view path) {
  if (path.empty())
    return "it is empty";
  if (path.front() == '/')
    return "it is absolute";
  if (path.find('\\') != std::string_view::npos)
    return "it has a backslash";
  if (path.find('\0') != std::string_view::npos)
    return "it has a NUL";
  if (hasDotDotSegment(path))
    return "it has a \"..\" segment";
  return nullptr;
}

// The character after the root must be a separator: with root "/data/assets", the file
// "/data/assets2/x.png" shares all 12 characters but has '2' next, so it is outside. The root
// itself does not count as inside.
bool isInside(const fs::path& file, const fs::path& root) {
  const auto f = file.lexically_normal().string();
  const auto r = root.lexically_normal().string();
  return f.size() > r.size() && f.compare(0, r.size(), r) == 0 &&
         (r.back() == '/' || f[r.size()] == '/');
}

std::string printable(std::string_view path) {
  std::string out;
  for (char c : path)
    out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

}  // namespace

Assets::Assets(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> Assets::resolve(std::string_view path, std::string_view extension) const {
  if (const char* problem = textualProblem(path)) {
    log("Assets: refused \"" + printable(path) + "\": " + problem);
    return std::nullopt;
  }
  fs::path file = root_ / (std::string(path) + std::string(extension));
  std::error_code ec;
  // A missing file or a folder reads as absent without a log line.
  if (!fs::is_regular_file(file, ec))
    return std::nullopt;
  // A link may point outside the root: judge the real locations.
  const fs::path real = fs::canonical(file, ec);
  // This call resets ec, so a failure of the call before it shows only as an empty path, which
  // isInside() refuses.
  const fs::path realRoot = fs::canonical(root_, ec);
  if (ec || !isInside(real, realRoot)) {
    log("Assets: refused \"" + printable(path) + "\": it leaves the asset root");
    return std::nullopt;
  }
  return file;
}

std::optional<std::string> Assets::readBytes(std::string_view path,
                                             std::string_view extension) const {
  const auto file = resolve(path, extension);
  if (!file)
    return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream bytes;
  // An empty file inserts nothing, yet the result is a present, empty string rather than nullopt.
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

std::optional<std::string> Assets::readText(std::string_view path) const {
  if (textualProblem(path))
    return readBytes(path, ".json");  // logs the refusal once
  if (auto text = readBytes(path, ".json"))
    return text;
  return readBytes(path, ".txt");
}

bool Assets::exists(std::string_view path, std::string_view extension) const {
  return resolve(path, extension).has_value();
}

Prefetch Assets::prefetch(std::string_view path, std::string_view extension) {
  // Dropping finished states lets a failed fetch be tried again.
  std::erase_if(running_, [](const auto& entry) { return entry.second->finished(); });
  const std::string file = std::string(path) + std::string(extension);
  if (const auto it = running_.find(file); it != running_.end())
    return it->second;
  auto state = std::make_shared<PrefetchState>(printable(file));
  if (const char* problem = textualProblem(path)) {
    state->fail(std::string("the path is refused: ") + problem);
    return state;
  }
  if (exists(path, extension)) {
    state->finish();
    return state;
  }
  if (!fetcher_) {
    state->fail("it is not in the asset tree and nothing here can fetch it");
    return state;
  }
  // Registered before fetch() is called, so a request for the same file made while it runs finds
  // this state and starts no second transfer.
  running_.emplace(file, state);
  fetcher_->fetch(file, root_ / file, state);
  return state;
}

namespace {
std::unique_ptr<Assets>& installedAssets() {
  static std::unique_ptr<Assets> assets = [] {
    const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
    // The variable is read once, at first use, and an empty value counts as unset.
    return std::make_unique<Assets>(root && *root ? fs::path(root) : fs::path("assets"));
  }();
  return assets;
}
}  // namespace

Assets& assets() {
  return *installedAssets();
}

// The old Assets goes with its fetcher and its running_ map, so references from assets() must be
// taken again and a fetcher set again.
void setAssetRoot(const fs::path& root) {
  installedAssets() = std::make_unique<Assets>(root);
}

}  // namespace engine
