// Mixer: the voices of every AudioSource, summed into interleaved stereo for an output. The
// game's thread changes voices; an output (the device's thread on desktop) calls render().
// A voice's position counts the clip frames the output has taken, so it is the sound heard; an
// output that queues its mix ahead of the speaker sets that lead with setOutputDelay().
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Mixer {
 public:
  explicit Mixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}

  /// Output frames per second; voices are resampled from their clip's rate to it.
  int sampleRate() const;
  void setSampleRate(int sampleRate);

  /// A new silent voice; its id stays valid until removeVoice().
  int addVoice();
  void removeVoice(int id);

  /// Sets the clip and stops the voice at position 0.
  void setClip(int id, ClipPtr clip);
  /// Plays from the current position (from 0 when the voice is at the clip's end).
  void play(int id);
  /// Stops and rewinds to 0.
  void stop(int id);
  /// Stops where it is; play() resumes there.
  void pause(int id);
  void setVolume(int id, float volume);
  void setLoop(int id, bool loop);
  /// Moves to `seconds` of clip audio (clamped to the clip), playing or not.
  void setTime(int id, double seconds);

  bool isPlaying(int id) const;
  /// Seconds of clip audio the output has taken; the clip's length after it played to its end.
  double time(int id) const;

  /// Mixes `frames` frames of interleaved stereo into `out` (overwriting it). Any thread.
  void render(float* out, int frames);
  /// Frames rendered since the mixer was made.
  std::int64_t framesRendered() const;
  /// Frames rendered that the listener has not heard yet (0 for an output that plays what it
  /// takes at once). With a delay, time() reports the clip position of the sound heard now;
  /// seeks, stops and new clips still show in time() at once.
  void setOutputDelay(std::int64_t frames);
  std::int64_t outputDelay() const;

 private:
  // The voice's position at the start of one render() call, so the heard position can be
  // found when the output plays its mix late.
  struct Segment {
    std::int64_t firstFrame = 0;  // mixer frame where the block starts
    double position = 0;          // clip frame at that point
    int frames = 0;
  };
  struct Voice {
    int id = 0;
    ClipPtr clip;
    double position = 0;  // in clip frames
    float volume = 1;
    bool loop = false;
    bool playing = false;
    std::vector<Segment> segments;  // the latest blocks, since the last jump
  };
  Voice* find(int id);
  const Voice* find(int id) const;
  void mixVoice(Voice& v, float* out, int frames);
  double heardPosition(const Voice& v) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int sampleRate_;
  int nextId_ = 1;
  std::int64_t framesRendered_ = 0;
  std::int64_t outputDelay_ = 0;
};

}  // namespace engine
