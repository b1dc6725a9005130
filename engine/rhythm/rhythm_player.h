// RhythmPlayer: plays a clip through an AudioSource and carries the RhythmData that belongs to
// it. Its time() is the source's position: the clock the judge reads.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rhythm/rhythm_data.h"

namespace engine::rhythm {

class RhythmPlayer : public Component {
 public:
  /// The source it plays through; by default the object's AudioSource (added when missing).
  void setAudioSource(AudioSource* source) { source_ = source; }
  AudioSource* audioSource() const { return source_.get(); }

  void setRhythmData(RhythmDataPtr data) { data_ = std::move(data); }
  /// The data the player's events come from; may be null.
  const RhythmDataPtr& rhythmData() const { return data_; }

  void play();
  void pause();
  void stop();
  bool isPlaying() const;
  /// Seconds of clip audio heard so far (0 without a source).
  double time() const;
  void setTime(double seconds);

 protected:
  void awake() override;

 private:
  Ref<AudioSource> source_;
  RhythmDataPtr data_;
};

}  // namespace engine::rhythm
