// WebAudioOutput: the mix played through the page's AudioContext. Each frame it renders the
// mix in blocks and schedules them as AudioBufferSources ahead of the speaker, so a stalled
// frame is not heard; the clock is the context's output timestamp, and the mixer is told how
// far its render head runs ahead so AudioSource::time() is the sound heard.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/platform/web_audio/audio_schedule.h"

namespace engine {

class WebAudioOutput final : public AudioOutput {
 public:
  /// Creates the page's AudioContext; under the browser's autoplay rule it stays suspended
  /// until the first tap, which resumes it. nullptr (logged) when the browser has no Web Audio.
  static std::unique_ptr<WebAudioOutput> open();
  ~WebAudioOutput() override;

  std::string_view name() const override { return "webaudio"; }
  int sampleRate() const override { return sampleRate_; }
  int bufferFrames() const override { return BLOCK_FRAMES; }
  void start(Mixer& mixer) override;
  void stop() override;
  /// Tops the queue up to the lead and hands the mixer its delay; `realtime` is not needed:
  /// the context's own clock rules.
  void frame(double realtime) override;
  std::int64_t framesTaken() const override { return schedule_.framesScheduled(); }

  /// The speaker's time in context seconds (never goes back).
  double heardTime() const { return schedule_.heardTime(); }

  static constexpr int BLOCK_FRAMES = 1024;
  /// Queued ahead of the context's render time: longer than a dropped frame or two.
  static constexpr double LEAD_SECONDS = 0.1;

 private:
  explicit WebAudioOutput(int sampleRate);
  void sendBlock(const ScheduledBlock& block);

  int sampleRate_;
  Mixer* mixer_ = nullptr;
  AudioSchedule schedule_;
  std::vector<float> interleaved_;
  std::vector<float> planar_;
};

}  // namespace engine
