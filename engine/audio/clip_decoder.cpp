/*
 * Decodes a clip in steps: bytes that begin with "OggS" go through a resumable stream, others
 * whole to AudioClip::decode. Every ending, good or bad, sets done_ and frees the stream and the
 * bytes. Later steps then return at once.
 */
#include "engine/audio/clip_decoder.h"

#include "engine/audio/decoders.h"
#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {

ClipDecoder::ClipDecoder(std::string bytes, std::string name)
    : bytes_(std::make_unique<const std::string>(std::move(bytes))), name_(std::move(name)) {
  if (std::string_view(*bytes_).substr(0, 4) != "OggS")
    return;
  ogg_ = std::make_unique<detail::OggStream>();
  std::string error;
  if (!ogg_->open(*bytes_, error))
    fail(error);
}

ClipDecoder ClipDecoder::load(std::string_view path) {
  for (std::string_view extension : {".ogg", ".wav"}) {
    if (auto bytes = assets().readBytes(path, extension))
      return ClipDecoder(std::move(*bytes), std::string(path) + std::string(extension));
  }
  ClipDecoder missing("", std::string(path));
  // Done from the start, so step() never hands the empty bytes to AudioClip::decode.
  missing.done_ = true;
  logError("Audio: no clip at \"" + std::string(path) + "\" (.ogg or .wav) -> nothing plays");
  return missing;
}

// Defaulted here, where OggStream is complete, since unique_ptr must be able to delete it.
ClipDecoder::ClipDecoder(ClipDecoder&&) noexcept = default;
ClipDecoder& ClipDecoder::operator=(ClipDecoder&&) noexcept = default;
ClipDecoder::~ClipDecoder() = default;

bool ClipDecoder::step(int frames) {
  if (done_)
    return true;
  if (!ogg_) {
    clip_ = AudioClip::decode(*bytes_, name_);
    done_ = true;
  } else if (!ogg_->decode(frames)) {
    std::string error;
    clip_ = ogg_->finish(name_, error);
    if (!clip_)
      fail(error);
    done_ = true;
  }
  if (done_) {
    // After fail() both are already null, and resetting them again does nothing.
    ogg_.reset();
    bytes_.reset();
  }
  return done_;
}

double ClipDecoder::progress() const {
  if (done_)
    return 1;
  // Without a stream there is no partial progress: 0 until the single step is over.
  return ogg_ ? ogg_->progress() : 0;
}

void ClipDecoder::fail(const std::string& error) {
  logError("Audio: cannot decode \"" + name_ + "\": " + error + " -> nothing plays");
  ogg_.reset();
  bytes_.reset();
  done_ = true;
}

}  // namespace engine
