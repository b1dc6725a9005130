// Easing curves: linear and the Penner family. Every curve maps 0 to 0 and 1 to 1 exactly;
// back and elastic overshoot in between.
#pragma once

namespace engine {

enum class Ease {
  LINEAR,
  IN_SINE,
  OUT_SINE,
  IN_OUT_SINE,
  IN_QUAD,
  OUT_QUAD,
  IN_OUT_QUAD,
  IN_CUBIC,
  OUT_CUBIC,
  IN_OUT_CUBIC,
  IN_QUART,
  OUT_QUART,
  IN_OUT_QUART,
  IN_QUINT,
  OUT_QUINT,
  IN_OUT_QUINT,
  IN_EXPO,
  OUT_EXPO,
  IN_OUT_EXPO,
  IN_CIRC,
  OUT_CIRC,
  IN_OUT_CIRC,
  IN_BACK,
  OUT_BACK,
  IN_OUT_BACK,
  IN_ELASTIC,
  OUT_ELASTIC,
  IN_OUT_ELASTIC,
  IN_BOUNCE,
  OUT_BOUNCE,
  IN_OUT_BOUNCE,
};

inline constexpr int EASE_COUNT = static_cast<int>(Ease::IN_OUT_BOUNCE) + 1;

/// The eased progress for a linear progress `t`; `t` is clamped to [0, 1].
float evaluateEase(Ease ease, float t);
/// "OutQuad" style name, for logs and test names.
const char* easeName(Ease ease);

}  // namespace engine
