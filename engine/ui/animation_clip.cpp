/*
 * Turns JSON text into an AnimatorController and samples its keyframes over time. load reads the
 * asset's bytes and hands them to parse, which builds each clip through clipFromJson and the small
 * name and value converters. Those helpers throw on bad input and only parse catches, so one bad
 * key rejects the whole controller instead of leaving it half built. During play, a track's
 * evaluate finds the two keys around a time and blends them with evaluateCurveEase.
 */
#include "engine/ui/animation_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine::ui {

// Input outside 0 to 1 is clamped, so no curve overshoots its keys. The halves of IN_OUT_QUAD meet
// at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. STEP stays at 0 until t reaches 1, so the
// old value holds right up to the next key.
float evaluateCurveEase(CurveEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case CurveEase::LINEAR:
      return t;
    case CurveEase::IN_QUAD:
      return t * t;
    case CurveEase::OUT_QUAD:
      return t * (2 - t);
    case CurveEase::IN_OUT_QUAD:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case CurveEase::STEP:
      return t < 1 ? 0.0f : 1.0f;
  }
  return t;
}

std::array<float, 4> AnimationTrack::evaluate(float time) const {
  if (keys.empty())
    return {};
  if (time <= keys.front().time)
    return keys.front().value;
  // The first key at or after time ends the segment. With two keys at 1 s, time 1 still gives the
  // earlier one and anything later blends from the second, which makes a hard jump.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& b = keys[i];
    if (time > b.time)
      continue;
    const Keyframe& a = keys[i - 1];
    const float span = b.time - a.time;
    const float t = evaluateCurveEase(b.ease, span > 0 ? (time - a.time) / span : 1);
    std::array<float, 4> v{};
    for (std::size_t k = 0; k < 4; ++k)
      v[k] = a.value[k] + (b.value[k] - a.value[k]) * t;
    return v;
  }
  return keys.back().value;
}

// The first clip wins when names repeat. The pointer goes into clips, so it lasts only while that
// vector is unchanged.
const AnimationClip* AnimatorController::find(std::string_view clip) const {
  for (const AnimationClip& c : clips) {
    if (c.name == clip)
      return &c;
  }
  return nullptr;
}

const AnimationClip* AnimatorController::clipForTrigger(std::string_view trigger) const {
  const auto alias = triggers.find(trigger);
  // An alias to a clip that does not exist gives null; the trigger's own name is not tried
  // instead.
  return find(alias != triggers.end() ? std::string_view(alias->second) : trigger);
}

namespace {

using nlohmann::json;

AnimatedProperty propertyFromName(const std::string& name) {
  static const std::map<std::string, AnimatedProperty> names{
      {"alpha", AnimatedProperty::ALPHA},
      {"scale", AnimatedProperty::SCALE},
      {"position", AnimatedProperty::POSITION},
      {"color", AnimatedProperty::COLOR},
      {"active", AnimatedProperty::ACTIVE}};
  const auto it = names.find(name);
  if (it == names.end())
    throw std::runtime_error("unknown property \"" + name + "\"");
  return it->second;
}

CurveEase easeFromName(const std::string& name) {
  static const std::map<std::string, CurveEase> names{{"linear", CurveEase::LINEAR},
                                                      {"inQuad", CurveEase::IN_QUAD},
                                                      {"outQuad", CurveEase::OUT_QUAD},
                                                      {"inOutQuad", CurveEase::IN_OUT_QUAD},
                                                      {"step", CurveEase::STEP}};
  const auto it = names.find(name);
  if (it == names.end())
    throw std::runtime_error("unknown ease \"" + name + "\"");
  return it->second;
}

// A number, a boolean or an array of up to four numbers; a single number fills x, y and z of
// a scale, so "v": 1.2 scales uniformly.
std::array<float, 4> keyValue(const json& v, AnimatedProperty property) {
  // The fourth value starts at 1, so a colour given as three numbers is opaque.
  std::array<float, 4> out{0, 0, 0, 1};
  if (v.is_array()) {
    if (v.empty() || v.size() > 4)
      throw std::runtime_error("a key value has 1 to 4 numbers");
    for (std::size_t i = 0; i < v.size(); ++i)
      out[i] = v[i].get<float>();
    return out;
  }
  const float f = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
  out[0] = f;
  // Only a bare number spreads; the array [1.2] leaves y and z at 0.
  if (property == AnimatedProperty::SCALE)
    out[1] = out[2] = f;
  return out;
}

AnimationClip clipFromJson(const json& j) {
  AnimationClip clip;
  clip.name = j.at("name").get<std::string>();
  clip.loop = j.value("loop", false);
  clip.next = j.value("next", std::string());
  float end = 0;
  const json tracks = j.value("tracks", json::array());
  const json events = j.value("events", json::array());
  for (const json& t : tracks) {
    AnimationTrack track;
    track.path = t.value("path", std::string());
    track.property = propertyFromName(t.at("property").get<std::string>());
    // With linear keys of 0 at 0 s and 1 at 1 s, an object would turn active just after 0.5 s,
    // where the value passes the threshold; a step waits for the second key.
    const CurveEase defaultEase =
        track.property == AnimatedProperty::ACTIVE ? CurveEase::STEP : CurveEase::LINEAR;
    for (const json& k : t.at("keys")) {
      Keyframe key;
      key.time = k.at("t").get<float>();
      key.value = keyValue(k.at("v"), track.property);
      key.ease = k.contains("ease") ? easeFromName(k["ease"].get<std::string>()) : defaultEase;
      // Equal times pass, since evaluate can handle them, but its search needs keys that never go
      // back.
      if (!track.keys.empty() && key.time < track.keys.back().time)
        throw std::runtime_error("keys of clip \"" + clip.name + "\" go back in time");
      end = std::max(end, key.time);
      track.keys.push_back(key);
    }
    clip.tracks.push_back(std::move(track));
  }
  for (const json& e : events) {
    clip.events.push_back({e.at("t").get<float>(), e.at("function").get<std::string>()});
    end = std::max(end, clip.events.back().time);
  }
  // A given length wins even when it is shorter than the last key or event, which playback then
  // does not reach.
  clip.length = j.value("length", end);
  return clip;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string_view text,
                                                                    std::string_view sourceName) {
  try {
    const json j = json::parse(text);
    auto controller = std::make_shared<AnimatorController>();
    for (const json& c : j.at("clips"))
      controller->clips.push_back(clipFromJson(c));
    controller->defaultClip = j.value("default", std::string());
    const json triggers = j.value("triggers", json::object());
    for (auto it = triggers.begin(); it != triggers.end(); ++it)
      controller->triggers[it.key()] = it.value().get<std::string>();
    // Only the default clip is checked here. A trigger or next that names a missing clip still
    // loads, and starts nothing when used.
    if (!controller->defaultClip.empty() && !controller->find(controller->defaultClip))
      throw std::runtime_error("default clip \"" + controller->defaultClip + "\" is not defined");
    return controller;
  } catch (const std::exception& e) {
    log("Animation " + std::string(sourceName) + " is broken (" + e.what() +
        "); the object stays still");
    return nullptr;
  }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view path) {
  const auto text = assets().readBytes(path, ".json");
  if (!text) {
    log("Animation " + std::string(path) + ".json not found; the object stays still");
    return nullptr;
  }
  return parse(*text, std::string(path) + ".json");
}

}  // namespace engine::ui
