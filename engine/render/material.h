// Shader and Material. A shader is GLSL ES 3.00 source compiled on first use in the live
// context; a material is a shader with named float and vector properties and a blend mode.
// A property reaches the shader as a uniform of the same name, or, for the few a shader takes
// per vertex, through each quad's vertices, so renderers that share a material but differ in
// those values (a sprite renderer's own values) still batch into one draw call.
#pragma once

#include <array>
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

/// Named float and vector values: a material's properties, or a renderer's own values of them.
class MaterialProperties {
 public:
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name, float fallback = 0) const;
  void setVector(std::string_view name, Vec4 value);
  Vec4 getVector(std::string_view name, Vec4 fallback = {}) const;
  bool has(std::string_view name) const;
  /// The value as a vertex slot receives it (a float in x); false when there is none.
  bool find(std::string_view name, Vec4& out) const;

  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Vec4>>& vectors() const { return vectors_; }

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Vec4>> vectors_;
};

/// SPRITE shaders draw the renderer's quads; FULLSCREEN shaders are image passes that read the
/// camera's picture from `u_texture` at `v_uv`.
enum class ShaderKind { SPRITE, FULLSCREEN };

class Shader {
 public:
  /// How many properties a SPRITE shader can take per vertex: the fragment stage reads them as
  /// `flat in vec4 v_property0` and `v_property1` (a float property in x).
  static constexpr int VERTEX_PROPERTY_SLOTS = 2;
  using VertexProperties = std::array<std::string, VERTEX_PROPERTY_SLOTS>;

  /// A shader from its fragment source; the vertex stage is the renderer's own for the kind.
  /// Every property is a uniform.
  Shader(std::string name, ShaderKind kind, std::string fragmentSource);
  /// The same, reading the properties `vertexProperties` names from the vertex slots, in slot
  /// order ("" leaves a slot unused).
  Shader(std::string name, ShaderKind kind, std::string fragmentSource,
         VertexProperties vertexProperties);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  /// Built-in shaders: "Sprites/Default", "Sprites/Perspective", "Hidden/Copy". nullptr otherwise.
  static std::shared_ptr<Shader> find(std::string_view name);

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  const VertexProperties& vertexProperties() const { return vertexProperties_; }
  /// True when `name` reaches this shader through the vertices.
  bool takesPerVertex(std::string_view name) const;
  /// Compiles on first use; 0 when compiling failed (logged once) or no context is live.
  unsigned program() const;
  /// The uniform's location, -1 when the shader has none of that name.
  int uniform(std::string_view name) const;

 private:
  std::string name_;
  ShaderKind kind_;
  std::string fragment_;
  VertexProperties vertexProperties_;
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
  /// sub-rectangle it samples (the whole texture when unset). Both are taken per vertex, so
  /// renderers sharing the material keep batching with values of their own.
  static std::shared_ptr<Material> perspective();
  /// A new material with the default sprite shader and the given blend mode.
  static std::shared_ptr<Material> sprite(BlendMode blend);
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  const Shader& shader() const { return *shader_; }
  BlendMode blend() const { return blend_; }
  void setBlend(BlendMode blend) { blend_ = blend; }

  void setFloat(std::string_view name, float value) { properties_.setFloat(name, value); }
  float getFloat(std::string_view name, float fallback = 0) const {
    return properties_.getFloat(name, fallback);
  }
  void setVector(std::string_view name, Vec4 value) { properties_.setVector(name, value); }
  Vec4 getVector(std::string_view name, Vec4 fallback = {}) const {
    return properties_.getVector(name, fallback);
  }
  bool hasProperty(std::string_view name) const { return properties_.has(name); }

  const MaterialProperties& properties() const { return properties_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return properties_.floats(); }
  const std::vector<std::pair<std::string, Vec4>>& vectors() const { return properties_.vectors(); }

 private:
  std::shared_ptr<Shader> shader_;
  BlendMode blend_ = BlendMode::ALPHA;
  MaterialProperties properties_;
};

/// How much the perspective shader narrows the row at height `up` (0 bottom, 1 top of the
/// sprite): that row is drawn this fraction of the sprite's width, centred.
float perspectiveRowScale(float amount, float up);

}  // namespace engine
