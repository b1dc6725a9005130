// Sound effects by id: AudioNodeLibrary plays each request on a scene object of its own that
// survives scene changes and removes itself when the sound is over. Start at
// playNewInstanceOfSoundEffect; the table of files and loudness is filled by initialize().
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/foundation/tuple.h"

namespace game {

/// The effect ids; the value 6 is not used.
enum class SoundEffectId {
  BACK = 0,
  THREE_HEARTS = 1,
  CLICK_NO = 2,
  CLICK_OK = 3,
  CLICK_CONFIRM = 4,
  SUCCESS = 5,
  DIAMOND_PICKUP = 7,
  CLICK_MUTED = 8,
  LOSE_HEART = 9,
  FIREWORKS = 10,
};

/// Hosts the routine that removes a finished sound node; does nothing itself.
class AudioPlayer : public engine::Component {};

class AudioNodeLibrary {
 public:
  /// Master loudness of every effect, 0 to 1; 0 silences them.
  static inline float sfxVolume = 0.55f;
  /// Effect id → (file name under "Audio/", table volume 0 to 1); empty until initialize().
  static std::map<SoundEffectId, Tuple<std::string, float>> idToSoundInfo;

  /// Puts every row of the table into idToSoundInfo; calling it again is harmless.
  static void initialize();
  /// Plays the effect once, to its end, on a new "SFXAudioNode" kept across scene loads; its
  /// loudness is sfxVolume × the table volume. `volume` does not enter: the table sets the
  /// effect's loudness. Nothing plays (and nothing is logged) for an id missing from the table
  /// or a clip missing from the asset tree.
  static void playNewInstanceOfSoundEffect(SoundEffectId effectId, float volume);
  /// The routine that waits, checking once per frame, until `source` has stopped playing, then
  /// destroys `node` if it still exists.
  static engine::Routine waitForSFX(engine::Ref<engine::SceneObject> node,
                                    engine::Ref<engine::AudioSource> source);

  /// Empties the table and the clip cache and puts sfxVolume back; tests only.
  static void resetForTests();
};

}  // namespace game
