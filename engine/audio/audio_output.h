// AudioOutput: where the mix goes. A platform installs its own with engine::setAudioOutput
// (desktop: the SDL device); until then the ClockedAudioOutput consumes the mix in step with
// the App's clock, which makes playback deterministic in tests and tools.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Mixer;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::string_view name() const = 0;
  /// Frames per second the output plays.
  virtual int sampleRate() const = 0;
  /// Frames the output takes from the mixer at a time (one device buffer).
  virtual int bufferFrames() const = 0;
  /// Starts pulling from `mixer`, which outlives the output; until stop() the output may call
  /// mixer.render() from any thread.
  virtual void start(Mixer& mixer) = 0;
  virtual void stop() = 0;
  /// On the game's thread once per frame, with the backend's real clock in seconds.
  virtual void frame(double /*realtime*/) {}
  /// A new App started its clock at `realtime`; clock-driven outputs take it as their origin.
  virtual void resetClock(double /*realtime*/) {}
  /// Frames taken from the mixer so far.
  virtual std::int64_t framesTaken() const = 0;
};

/// No device: each frame takes from the mixer exactly the frames that the App's clock has
/// advanced since the origin, so a clip started at clock t ends in the first frame at or after
/// t + its length.
class ClockedAudioOutput final : public AudioOutput {
 public:
  explicit ClockedAudioOutput(int sampleRate = 48000) : sampleRate_(sampleRate) {}

  std::string_view name() const override { return "clocked"; }
  int sampleRate() const override { return sampleRate_; }
  int bufferFrames() const override { return CHUNK_FRAMES; }
  void start(Mixer& mixer) override { mixer_ = &mixer; }
  void stop() override { mixer_ = nullptr; }
  void frame(double realtime) override;
  void resetClock(double realtime) override;
  std::int64_t framesTaken() const override { return taken_; }

  /// The device's crystal against the App's clock: 1.01 takes 1 % more frames than the clock
  /// has advanced (a device running fast), 0.99 1 % fewer. From this frame on; 1 by default.
  void setClockRate(double rate);
  /// Keeps every rendered frame (interleaved stereo) so a test can inspect the mix.
  void setCapture(bool capture) { capture_ = capture; }
  const std::vector<float>& captured() const { return captured_; }

 private:
  static constexpr int CHUNK_FRAMES = 4096;
  Mixer* mixer_ = nullptr;
  int sampleRate_;
  double origin_ = 0;
  double lastRealtime_ = 0;
  double rate_ = 1;
  std::int64_t base_ = 0;
  std::int64_t taken_ = 0;
  bool capture_ = false;
  std::vector<float> captured_;
  std::vector<float> scratch_;
};

}  // namespace engine
