// AudioSource: a component that plays one clip through the mixer. Many sources play at once;
// each is a voice of engine::audio().mixer(). Positions are seconds of clip audio, counted in
// the frames the output has taken, so time() is what the player hears.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  /// Attaching or detaching (nullptr) a clip stops the source at position 0.
  void setClip(ClipPtr clip);
  const ClipPtr& clip() const { return clip_; }

  /// 0 to 1; values outside are clamped.
  float volume() const { return volume_; }
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop);

  /// Plays from time() (from 0 after the clip played to its end); nothing without a clip.
  void play();
  /// Stops and rewinds to 0.
  void stop();
  /// Stops where it is; play() resumes there.
  void pause();
  bool isPlaying() const;

  /// Seconds of clip audio played; the clip's length once it has played to its end.
  double time() const;
  /// Moves to `seconds` of clip audio (clamped to the clip), playing or not.
  void setTime(double seconds);

  /// Counts the jumps of time() made by setTime, stop and setClip, so a follower (the rhythm
  /// event provider) can tell a seek from playback; lastSeekTime() is where the last one went.
  std::int64_t seekCount() const { return seekCount_; }
  double lastSeekTime() const { return lastSeekTime_; }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void noteSeek(double seconds);

  int voice_;
  ClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  std::int64_t seekCount_ = 0;
  double lastSeekTime_ = 0;
};

}  // namespace engine
