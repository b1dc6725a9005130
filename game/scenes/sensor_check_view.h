// SensorCheckView: the labels and row highlights of the sensor check on a UI canvas. It only
// shows readings; SensorCheck (sensor_check.h) measures them. Two columns, the readings and the
// movement rows, stand one above the other on a portrait screen and side by side on a landscape
// one, scaled so that both fit whole. A default-made view shows nothing, so the measuring can
// run without a canvas.
#pragma once

#include <array>
#include <optional>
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
  bool simulated = false;  ///< the samples and the gyroscope are the keyboard synthesiser's
  std::array<int, DetectorBank::MOVEMENT_COUNT> triggered{};
  std::array<int, DetectorBank::MOVEMENT_COUNT> inverted{};
  std::array<float, DetectorBank::MOVEMENT_COUNT> flash{};  ///< 0-1, in MOVEMENTS order
};

/// How the two columns stand: `scale` is canvas units per unit of the columns' own layout.
struct SensorCheckLayout {
  bool sideBySide = false;
  float scale = 1;
  bool operator==(const SensorCheckLayout&) const = default;
};

class SensorCheckView {
 public:
  /// Opacity of a row's highlight while its movement is not flashing.
  static constexpr float IDLE_HIGHLIGHT_ALPHA = 0.15f;
  /// The light colour of each movement, in DetectorBank::MOVEMENTS order.
  static const std::array<engine::Color, DetectorBank::MOVEMENT_COUNT> MOVEMENT_COLORS;
  /// Each column's size in its own units: the readings, then the movement rows below them.
  static constexpr engine::Vec2 READINGS_SIZE{2160, 1450};
  static constexpr engine::Vec2 MOVEMENTS_SIZE{2160, 2250};

  SensorCheckView() = default;
  /// Lays the labels out under `canvas`, an object with an engine::ui::Canvas, for a screen of
  /// `screenPixels`; its scene owns them.
  static SensorCheckView build(engine::SceneObject& canvas, engine::Vec2 screenPixels);

  /// The arrangement that shows the columns largest, whole, on a canvas of `canvasUnits`.
  static SensorCheckLayout layoutFor(engine::Vec2 canvasUnits);
  /// Arranges the columns for a screen of `screenPixels` (the window may change size or turn);
  /// nothing moves while the arrangement stays the same.
  void fitScreen(engine::Vec2 screenPixels);
  /// The arrangement in use; none until built.
  std::optional<SensorCheckLayout> layout() const { return layout_; }

  /// Writes the readings into the labels and highlights that are still alive.
  void show(const SensorCheckReadings& readings);

  /// The labels, for tests and tools; null until built and once destroyed.
  const engine::ui::Text* gyroscopeLabel() const { return gyroscope_.get(); }
  const engine::ui::Text* accelerationLabel() const { return acceleration_.get(); }
  const engine::ui::Text* gravityLabel() const { return gravity_.get(); }
  const engine::ui::Text* sampleRateLabel() const { return sampleRate_.get(); }
  const engine::ui::Text* countLabel(std::size_t row) const { return counts_.at(row).get(); }
  const engine::ui::Image* highlight(std::size_t row) const { return highlights_.at(row).get(); }
  const engine::ui::Text* hintLabel() const { return hint_.get(); }
  const engine::ui::Text* invertedLegendLabel() const { return legend_.get(); }

  /// "x +0.000   y -1.000   z +0.000": a vector in g to three decimals.
  static std::string formatVector(engine::Vec3 v);
  /// "3", or "3   (1 inverted)" once the detector has reported an inverted movement.
  static std::string formatCount(int triggered, int inverted);
  /// The gyroscope line: present, simulated by the keyboard, or none.
  static std::string formatGyroscope(bool gyroscope, bool simulated);

 private:
  void buildReadings(engine::SceneObject& column);
  void buildMovements(engine::SceneObject& column);
  void buildRow(engine::SceneObject& column, std::size_t row);

  engine::Ref<engine::ui::Canvas> canvas_;
  engine::Ref<engine::ui::RectTransform> frame_;
  engine::Ref<engine::ui::RectTransform> movements_;
  std::optional<SensorCheckLayout> layout_;
  engine::Ref<engine::ui::Text> gyroscope_;
  engine::Ref<engine::ui::Text> acceleration_;
  engine::Ref<engine::ui::Text> gravity_;
  engine::Ref<engine::ui::Text> sampleRate_;
  engine::Ref<engine::ui::Text> hint_;
  engine::Ref<engine::ui::Text> legend_;
  std::array<engine::Ref<engine::ui::Text>, DetectorBank::MOVEMENT_COUNT> counts_;
  std::array<engine::Ref<engine::ui::Image>, DetectorBank::MOVEMENT_COUNT> highlights_;
};

}  // namespace game
