// Prefetch: bringing an asset that is not in the tree yet into it while the game goes on. On the
// web the song audio stays on the page's server until a song needs it; a platform installs an
// AssetFetcher that fetches it, and the caller watches the Prefetch's progress (the loading
// screen's bar) instead of blocking a frame. Where every asset is on disk, a prefetch of an
// existing file is done at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// The state of one prefetch, shared between the fetcher that fills it and the callers that
/// watch it. Main thread only: fetchers report from the browser's callbacks, between frames.
class PrefetchState {
 public:
  enum class Status { PENDING, DONE, FAILED };

  explicit PrefetchState(std::string file) : file_(std::move(file)) {}

  /// The asset's path with its extension, relative to the asset root.
  const std::string& file() const { return file_; }
  Status status() const { return status_; }
  bool finished() const { return status_ != Status::PENDING; }
  bool succeeded() const { return status_ == Status::DONE; }
  /// 0 to 1: the share of the bytes received while the size is known, 0 while it is not, and 1
  /// once done. A failed prefetch keeps the progress it had reached.
  double progress() const;
  std::uint64_t bytesReceived() const { return received_; }
  /// 0 while the size is unknown.
  std::uint64_t bytesTotal() const { return total_; }
  /// Why it failed; empty otherwise.
  const std::string& error() const { return error_; }

  // Called by the fetcher; a finished state ignores further reports.
  void report(std::uint64_t received, std::uint64_t total);
  void finish();
  /// Marks the prefetch failed and logs the reason with the file's name.
  void fail(std::string why);

 private:
  std::string file_;
  Status status_ = Status::PENDING;
  std::uint64_t received_ = 0;
  std::uint64_t total_ = 0;
  std::string error_;
};

using Prefetch = std::shared_ptr<const PrefetchState>;

/// How a platform brings missing assets in. It must not block: it starts the transfer, reports
/// on `state` as bytes arrive, writes the file at `destination` (creating its folders) and only
/// then calls `state->finish()`, or `state->fail(...)`.
class AssetFetcher {
 public:
  virtual ~AssetFetcher() = default;
  /// `file` has been checked: relative, without ".." segments, backslashes or NULs.
  virtual void fetch(const std::string& file, const std::filesystem::path& destination,
                     std::shared_ptr<PrefetchState> state) = 0;
};

}  // namespace engine
