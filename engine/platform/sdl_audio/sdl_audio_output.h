// SdlAudioOutput: the mix played through SDL2's audio device. The callback runs on SDL's audio
// thread and counts the frames it hands to the device; while started, the mixer holds its
// time one device buffer back, so a source's time() is the sound the player hears.
#pragma once

#include <atomic>
#include <memory>

#include "engine/audio/audio_output.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  /// Opens the default device (48 kHz stereo float, `bufferFrames` a buffer); when none opens,
  /// SDL's dummy driver, with a logged line. nullptr (logged) when even that fails.
  static std::unique_ptr<SdlAudioOutput> open(int bufferFrames = 512);
  ~SdlAudioOutput() override;

  std::string_view name() const override { return "sdl"; }
  int sampleRate() const override { return sampleRate_; }
  int bufferFrames() const override { return bufferFrames_; }
  /// Sets the mixer's output delay to one device buffer, then plays; stop() clears it.
  void start(Mixer& mixer) override;
  void stop() override;
  std::int64_t framesTaken() const override { return taken_.load(); }
  /// The SDL audio driver in use ("alsa", "pulseaudio", "dummy" …).
  const char* driver() const;

 private:
  SdlAudioOutput(unsigned device, int sampleRate, int bufferFrames);
  static void callback(void* self, unsigned char* stream, int bytes);

  unsigned device_;
  int sampleRate_;
  int bufferFrames_;
  std::atomic<Mixer*> mixer_{nullptr};
  std::atomic<std::int64_t> taken_{0};
};

}  // namespace engine
