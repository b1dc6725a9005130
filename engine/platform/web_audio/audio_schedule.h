// AudioSchedule: the arithmetic of the web output, kept free of the browser so it is tested
// natively. It keeps the heard clock (never going back), decides when each block of the mix
// starts on the AudioContext's timeline, and counts the frames the speaker has played.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace engine {

struct ScheduledBlock {
  double when = 0;              // context seconds at which the block starts playing
  std::int64_t firstFrame = 0;  // mixer frame of its first sample
  int frames = 0;
};

class AudioSchedule {
 public:
  /// `leadSeconds` of mix are kept queued ahead of the context's render time, in blocks of
  /// `blockFrames`; a frame stall shorter than the lead is never heard.
  AudioSchedule(int sampleRate, int blockFrames, double leadSeconds);

  /// The time of the sound at the speaker, in context seconds: `contextTime` of the output
  /// timestamp plus `secondsSince` it was taken (clamped to a sane range). Never goes back.
  double advanceClock(double contextTime, double secondsSince);
  double heardTime() const { return heard_; }

  /// The next block to render so that audio is queued `lead` past `renderTime` (the context's
  /// currentTime, seconds); none when the queue is full. After a gap (a stall longer than the
  /// lead, a hidden tab) playback restarts just after `renderTime`.
  std::optional<ScheduledBlock> nextBlock(double renderTime);

  /// Frames handed to the context so far.
  std::int64_t framesScheduled() const { return scheduled_; }
  /// Frames the speaker has played by heardTime().
  std::int64_t framesHeard() const;
  /// Frames scheduled and not yet heard: the delay between the mixer and the ear.
  std::int64_t framesQueued() const { return scheduled_ - framesHeard(); }

  /// How far past the output timestamp the clock may extrapolate (a timestamp that old means
  /// the context is not playing).
  static constexpr double MAX_SINCE = 0.25;
  /// Room left before a restarted queue's first block, so it is not already late.
  static constexpr double RESTART_MARGIN = 0.01;

 private:
  void forgetHeardBlocks();

  int rate_;
  int blockFrames_;
  double lead_;
  double heard_ = 0;
  double end_ = 0;  // context time at which the queued audio runs out
  std::int64_t scheduled_ = 0;
  std::int64_t heardBase_ = 0;  // frames of blocks already forgotten
  std::deque<ScheduledBlock> pending_;
};

}  // namespace engine
