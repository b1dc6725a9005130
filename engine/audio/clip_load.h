// ClipLoad: a clip brought in and decoded without stalling a frame, as a song is on the web:
// its audio is prefetched into the asset tree (fetched from the page's server there, at once
// where it is on disk), then decoded a slice per step. Call step() once a frame until it
// returns true; progress() feeds a loading bar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/clip_decoder.h"
#include "engine/storage/asset_prefetch.h"

namespace engine {

class ClipLoad {
 public:
  /// Starts the prefetch of `path` + ".ogg" (no extension in `path`, as for AudioClip::load),
  /// unless a ".wav" of that name is on disk.
  explicit ClipLoad(std::string_view path);

  /// Waits for the fetch, then decodes about `frames` more frames; true once finished (then
  /// result() holds the clip, or nothing after a logged failure).
  bool step(int frames = ClipDecoder::DEFAULT_SLICE_FRAMES);
  /// Like step(), but decodes small slices until `seconds` have gone on the backend's real
  /// clock (at least one slice), so a frame gives decoding the same share on a slow phone as on
  /// a fast one. Needs a running App; the headless clock stands still within a frame, so there
  /// the rest of the clip decodes at once.
  bool stepFor(double seconds);
  static constexpr int SMALL_SLICE_FRAMES = 4096;
  bool done() const { return done_; }
  /// 0 to 1: the fetch fills the first half and decoding the second; decoding alone when the
  /// audio was already there.
  double progress() const;
  const ClipPtr& result() const;
  /// The fetch, for its byte counts.
  const Prefetch& prefetch() const { return fetch_; }

 private:
  std::string path_;
  Prefetch fetch_;
  double fetchShare_;
  std::optional<ClipDecoder> decoder_;
  bool done_ = false;
};

}  // namespace engine
