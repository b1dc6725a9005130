// SensorCheckView: the labels and row highlights of the sensor check on a UI canvas. It only
// shows readings; SensorCheck (sensor_check.h) measures them. A default-made view shows nothing,
// so the measuring can run without a canvas.
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/scenes/detector_bank.h"

namespace game {

/// Everything the sensor check shows, as measured in the present frame.
struct SensorCheckReadings {
  engine::Vec3 acceleration{0, -1, 0};  ///< g, with gravity
  engine::Vec3 gravity{0, -1, 0};       ///< g, what was subtracted
  int samplesPerSecond = 0;
  bool gyroscope = false;
  std::array<int, DetectorBank::MOVEMENT_COUNT> triggered{};
  std::array<int, DetectorBank::MOVEMENT_COUNT> inverted{};
  std::array<float, DetectorBank::MOVEMENT_COUNT> flash{};  ///< 0-1, in MOVEMENTS order
};

class SensorCheckView {
 public:
  /// Opacity of a row's highlight while its movement is not flashing.
  static constexpr float IDLE_HIGHLIGHT_ALPHA = 0.15f;
  /// The light colour of each movement, in DetectorBank::MOVEMENTS order.
  static const std::array<engine::Color, DetectorBank::MOVEMENT_COUNT> MOVEMENT_COLORS;

  SensorCheckView() = default;
  /// Lays the labels out under `canvas`, an object with an engine::ui::Canvas; its scene owns
  /// them.
  static SensorCheckView build(engine::SceneObject& canvas);

  /// Writes the readings into the labels and highlights that are still alive.
  void show(const SensorCheckReadings& readings);

  /// The labels, for tests and tools; null until built and once destroyed.
  const engine::ui::Text* gyroscopeLabel() const { return gyroscope_.get(); }
  const engine::ui::Text* accelerationLabel() const { return acceleration_.get(); }
  const engine::ui::Text* gravityLabel() const { return gravity_.get(); }
  const engine::ui::Text* sampleRateLabel() const { return sampleRate_.get(); }
  const engine::ui::Text* countLabel(std::size_t row) const { return counts_.at(row).get(); }
  const engine::ui::Image* highlight(std::size_t row) const { return highlights_.at(row).get(); }

  /// "x +0.000   y -1.000   z +0.000": a vector in g to three decimals.
  static std::string formatVector(engine::Vec3 v);
  /// "3", or "3   (1 inverted)" once the detector has reported an inverted movement.
  static std::string formatCount(int triggered, int inverted);

 private:
  void buildRow(engine::SceneObject& canvas, std::size_t row);

  engine::Ref<engine::ui::Text> gyroscope_;
  engine::Ref<engine::ui::Text> acceleration_;
  engine::Ref<engine::ui::Text> gravity_;
  engine::Ref<engine::ui::Text> sampleRate_;
  std::array<engine::Ref<engine::ui::Text>, DetectorBank::MOVEMENT_COUNT> counts_;
  std::array<engine::Ref<engine::ui::Image>, DetectorBank::MOVEMENT_COUNT> highlights_;
};

}  // namespace game
