// Animation clips and the controller that holds them: keyframed properties of an object and
// its children (alpha, scale, position, colour, active), events that call a named function at
// a time of a clip, and triggers that start clips. Built in code by scene content, or loaded
// from an animation asset ("Animations/...", JSON; the format is in README.md).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// How a curve moves from the previous key to this one.
enum class CurveEase { LINEAR, IN_QUAD, OUT_QUAD, IN_OUT_QUAD, STEP };

enum class AnimatedProperty {
  ALPHA,     ///< one value: the object's CanvasGroup alpha, else its graphics' and sprites'
  SCALE,     ///< three values: local scale
  POSITION,  ///< three values: local position (canvas units under a canvas)
  COLOR,     ///< four values: the colour of the object's graphics and sprites
  ACTIVE,    ///< one value: active when above 0.5
};

struct Keyframe {
  float time = 0;  ///< seconds from the clip's start
  std::array<float, 4> value{};
  CurveEase ease = CurveEase::LINEAR;  ///< of the segment that ends at this key
};

struct AnimationTrack {
  std::string path;  ///< child path from the animated object ("Panel/Title"); "" for itself
  AnimatedProperty property = AnimatedProperty::ALPHA;
  std::vector<Keyframe> keys;  ///< in time order
  /// The value at `time`: held before the first key and after the last.
  std::array<float, 4> evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0;        ///< seconds from the clip's start
  std::string function;  ///< the listener name the Animator calls
};

struct AnimationClip {
  std::string name;
  float length = 0;  ///< seconds
  bool loop = false;
  std::string next;  ///< the clip that follows a clip that does not loop; "" stays at the end
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct AnimatorController {
  std::vector<AnimationClip> clips;
  std::string defaultClip;  ///< played when the animator starts; "" for none
  /// Trigger name → clip name; a trigger with no entry starts the clip of its own name.
  std::map<std::string, std::string, std::less<>> triggers;

  const AnimationClip* find(std::string_view clip) const;
  /// The clip a trigger starts, or null.
  const AnimationClip* clipForTrigger(std::string_view trigger) const;

  /// Parses the JSON form; null (and a logged line naming `sourceName`) when it is broken.
  static std::shared_ptr<const AnimatorController> parse(std::string_view json,
                                                         std::string_view sourceName);
  /// Loads the asset `path` (".json"); null and a logged line when missing or broken.
  static std::shared_ptr<const AnimatorController> load(std::string_view path);
};

/// The eased fraction for a linear fraction t in [0, 1].
float evaluateCurveEase(CurveEase ease, float t);

}  // namespace engine::ui
