// Mixer: the voices of every AudioSource, summed into interleaved stereo for an output. The
// game's thread changes voices; an output (the device's thread on desktop) calls render().
// A voice's position counts the clip frames the output has taken, so it is the sound heard.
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

 private:
  struct Voice {
    int id = 0;
    ClipPtr clip;
    double position = 0;  // in clip frames
    float volume = 1;
    bool loop = false;
    bool playing = false;
  };
  Voice* find(int id);
  const Voice* find(int id) const;
  void mixVoice(Voice& v, float* out, int frames);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int sampleRate_;
  int nextId_ = 1;
  std::int64_t framesRendered_ = 0;
};

}  // namespace engine
