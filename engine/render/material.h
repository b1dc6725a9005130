// Shader and Material. A shader is GLSL ES 3.00 source compiled on first use in the live
// context; a material is a shader with named float and vector properties (set as uniforms of
// the same name) and a blend mode. Sprites sharing a material, texture and blend mode batch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Vec4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

enum class BlendMode { ALPHA, ADDITIVE, MULTIPLY };

/// SPRITE shaders draw the renderer's quads; FULLSCREEN shaders are image passes that read the
/// camera's picture from `u_texture` at `v_uv`.
enum class ShaderKind { SPRITE, FULLSCREEN };

class Shader {
 public:
  /// A shader from its fragment source; the vertex stage is the renderer's own for the kind.
  Shader(std::string name, ShaderKind kind, std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  /// Built-in shaders: "Sprites/Default", "Sprites/Perspective", "Hidden/Copy". nullptr otherwise.
  static std::shared_ptr<Shader> find(std::string_view name);

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  /// Compiles on first use; 0 when compiling failed (logged once) or no context is live.
  unsigned program() const;
  /// The uniform's location, -1 when the shader has none of that name.
  int uniform(std::string_view name) const;

 private:
  std::string name_;
  ShaderKind kind_;
  std::string fragment_;
  mutable unsigned program_ = 0;
  mutable int context_ = 0;
  mutable bool failed_ = false;
  mutable std::map<std::string, int, std::less<>> uniforms_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

  /// The shared default sprite material (alpha blending). Do not change it: clone() it.
  static const std::shared_ptr<Material>& defaultSprite();
  /// A new material on the perspective shader: "_PerspectiveAmount" (0 = flat) tilts the
  /// sprite; "_AtlasPosition" (x, y, w, h in texture pixels, top-left origin) names the
  /// sub-rectangle it samples (the whole texture when unset).
  static std::shared_ptr<Material> perspective();
  /// A new material with the default sprite shader and the given blend mode.
  static std::shared_ptr<Material> sprite(BlendMode blend);
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  const Shader& shader() const { return *shader_; }
  BlendMode blend() const { return blend_; }
  void setBlend(BlendMode blend) { blend_ = blend; }

  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name, float fallback = 0) const;
  void setVector(std::string_view name, Vec4 value);
  Vec4 getVector(std::string_view name, Vec4 fallback = {}) const;
  bool hasProperty(std::string_view name) const;

  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Vec4>>& vectors() const { return vectors_; }

 private:
  std::shared_ptr<Shader> shader_;
  BlendMode blend_ = BlendMode::ALPHA;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Vec4>> vectors_;
};

/// How much the perspective shader narrows the row at height `up` (0 bottom, 1 top of the
/// sprite): that row is drawn this fraction of the sprite's width, centred.
float perspectiveRowScale(float amount, float up);

}  // namespace engine
