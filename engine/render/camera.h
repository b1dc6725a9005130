// Camera: an orthographic view of the world, looking down -z from its object's position, with
// its clear colour, depth among cameras (lower draws first), viewport and image passes (bloom,
// then an optional effects material).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

enum class CameraClear { SOLID_COLOR, DEPTH_ONLY, NOTHING };

/// Bright parts spill light around them. The glow added is intensity × fadeAmount.
struct BloomSettings {
  bool enabled = false;
  float intensity = 1.5f;
  float threshold = 0.6f;  ///< brightness (0 to 1) above which pixels glow
  float fadeAmount = 1;
};

class Camera : public Component {
 public:
  /// Half the view's height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }
  CameraClear clearFlags() const { return clear_; }
  void setClearFlags(CameraClear clear) { clear_ = clear; }
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  /// Fractions of the screen: x, y from the bottom-left, width, height.
  Rect viewport() const { return viewport_; }
  void setViewport(Rect viewport) { viewport_ = viewport; }
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

  BloomSettings& bloom() { return bloom_; }
  const BloomSettings& bloom() const { return bloom_; }
  /// The full-screen pass applied after bloom; nullptr copies the image unchanged.
  void setEffectsMaterial(std::shared_ptr<Material> material) { effects_ = std::move(material); }
  const std::shared_ptr<Material>& effectsMaterial() const { return effects_; }

  /// The viewport in screen pixels (origin bottom-left).
  Rect pixelRect() const;
  float aspect() const;
  Mat4 viewProjection() const;
  /// Screen pixels (origin bottom-left, y up) to the world point at depth `z`.
  Vec3 screenToWorldPoint(Vec2 screen, float z = 0) const;
  /// A world point to screen pixels (origin bottom-left, y up).
  Vec2 worldToScreenPoint(Vec3 world) const;

 private:
  float orthographicSize_ = 9.6f;
  Color background_{0, 0, 0, 1};
  CameraClear clear_ = CameraClear::SOLID_COLOR;
  float depth_ = 0;
  Rect viewport_{0, 0, 1, 1};
  std::uint32_t cullingMask_ = 0xffffffffu;
  BloomSettings bloom_;
  std::shared_ptr<Material> effects_;
};

}  // namespace engine
