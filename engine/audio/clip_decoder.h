// ClipDecoder: an AudioClip decoded a slice at a time, for the web where a frame cannot wait
// for a whole song (no threads there). Call step() once a frame, from a routine for instance,
// until it returns true; the clip equals AudioClip::decode of the same bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace detail {
class OggStream;
}

class ClipDecoder {
 public:
  /// About 50 ms of wasm work for a stereo song.
  static constexpr int DEFAULT_SLICE_FRAMES = 48000;

  /// Takes the bytes of an OGG Vorbis or WAV file; `name` is used in messages.
  ClipDecoder(std::string bytes, std::string name);
  /// The asset at `path` (no extension): "<path>.ogg", else "<path>.wav"; a missing file makes
  /// a decoder that is done at once with no clip (logged).
  static ClipDecoder load(std::string_view path);
  ClipDecoder(ClipDecoder&&) noexcept;
  ClipDecoder& operator=(ClipDecoder&&) noexcept;
  ~ClipDecoder();

  /// Decodes about `frames` more frames; true once finished (then result() holds the clip, or
  /// nothing after a logged error). WAV decodes whole in its first step.
  bool step(int frames = DEFAULT_SLICE_FRAMES);
  bool done() const { return done_; }
  /// 0 to 1.
  double progress() const;
  /// The clip once done() (null if it could not be decoded); shared with the caller.
  const ClipPtr& result() const { return clip_; }

 private:
  void fail(const std::string& error);

  std::unique_ptr<const std::string> bytes_;  // the stream reads it in place: keep it put
  std::string name_;
  std::unique_ptr<detail::OggStream> ogg_;
  ClipPtr clip_;
  bool done_ = false;
};

}  // namespace engine
