// The audio module's shared state: one Mixer for the whole run and the installed output.
// Reach it through engine::audio(); platforms install their output with setAudioOutput().
#pragma once

#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"

namespace engine {

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();

  Mixer& mixer() { return mixer_; }
  AudioOutput& output() { return *output_; }
  /// Stops the current output and starts `output` on the same mixer; voices keep playing.
  void setOutput(std::unique_ptr<AudioOutput> output);
  /// Hooks the output's per-frame step into the current App (once per App). AudioSource does
  /// this itself; call it when driving the mixer without sources.
  void attachToApp();

 private:
  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;
  // Lives in the App's stage callback: expired means the App that held it is gone.
  std::weak_ptr<int> appToken_;
};

/// The audio module; its output is a ClockedAudioOutput until a platform installs another.
AudioSystem& audio();
/// Installs the platform's output (nullptr puts back a ClockedAudioOutput).
void setAudioOutput(std::unique_ptr<AudioOutput> output);

}  // namespace engine
