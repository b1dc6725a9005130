// SampleMusic: the sound under the renderer's sample scene until the game's own scenes exist.
// The tutorial's loop plays at once; meanwhile the catalogue's first song is brought in (fetched
// from the page's server on the web) and decoded a few milliseconds per frame, then it takes
// over, looping. find() reaches the live one; describe() is what the web page's tests read.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_load.h"
#include "engine/core/component.h"

namespace game {

class SampleMusic final : public engine::Component {
 public:
  /// The audio asset "Songs/<songFile>" is the song; empty for the loop alone.
  explicit SampleMusic(std::string songFile) : songFile_(std::move(songFile)) {}

  static SampleMusic* find();

  const std::string& songFile() const { return songFile_; }
  bool playingSong() const { return playingSong_; }
  const engine::AudioSource* source() const { return source_; }
  /// {"song": file, "progress": 0..1, "received": bytes, "total": bytes,
  ///  "fetch": "none"|"pending"|"done"|"failed", "playing": "loop"|"song"}
  std::string describe() const;

  /// Decoding's share of each frame: a third of a 60 Hz frame, so the scene keeps drawing.
  static constexpr double DECODE_SECONDS_PER_FRAME = 0.005;

 protected:
  void start() override;
  void update() override;

 private:
  std::string songFile_;
  engine::AudioSource* source_ = nullptr;
  std::optional<engine::ClipLoad> load_;
  bool playingSong_ = false;
};

/// Loads the catalogue if needed and starts a "SampleMusic" object, in the scene being built (or
/// the active one), with its first song (the loop alone when the catalogue is empty).
SampleMusic& playSampleMusic();

}  // namespace game
