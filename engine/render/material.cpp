/*
 * Compiles shaders lazily and stores the named values that materials feed them. Shader::program()
 * joins the shader's fragment source to one of two vertex stages, links them on first use and
 * remembers the result with the number of the context it was made in; uniform() builds on it and
 * caches locations. When the live context has changed, the next program() call drops that state
 * and links again. Property values sit in unsorted lists searched from the front, and Material's
 * factories start from the built-in shaders held by Shader::find().
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/context.h"
#include "engine/render/gl.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {

unsigned compile(GLenum stage, const char* source, const std::string& name) {
  const unsigned shader = gl::glCreateShader(stage);
  gl::glShaderSource(shader, 1, &source, nullptr);
  gl::glCompileShader(shader);
  GLint ok = 0;
  gl::glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    gl::glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    logError("Shader " + name + " does not compile: " + info);
    gl::glDeleteShader(shader);
    return 0;
  }
  return shader;
}

unsigned link(const char* vertex, const char* fragment, const std::string& name) {
  const unsigned vs = compile(GL_VERTEX_SHADER, vertex, name);
  const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, name);
  unsigned program = 0;
  if (vs && fs) {
    program = gl::glCreateProgram();
    gl::glAttachShader(program, vs);
    gl::glAttachShader(program, fs);
    gl::glLinkProgram(program);
    GLint ok = 0;
    gl::glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char info[1024] = {};
      gl::glGetProgramInfoLog(program, sizeof info, nullptr, info);
      logError("Shader " + name + " does not link: " + info);
      gl::glDeleteProgram(program);
      program = 0;
    }
  }
  // Both stages are released whether or not linking worked. GL only marks an attached shader for
  // deletion and frees it once the program is gone, so a linked program keeps working.
  if (vs)
    gl::glDeleteShader(vs);
  if (fs)
    gl::glDeleteShader(fs);
  return program;
}

// Overwrites in place when the name is known and appends otherwise, so a name occurs once per list
// and keeps the position of its first set.
template <class T>
void setProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
  for (auto& [key, v] : list) {
    if (key == name) {
      v = value;
      return;
    }
  }
  list.emplace_back(std::string(name), value);
}

template <class T>
const T* findProperty(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
  for (const auto& [key, v] : list) {
    if (key == name)
      return &v;
  }
  return nullptr;
}

}  // namespace

// Two constructors rather than a defaulted array of strings: that default argument leaves an
// undefined std::string constructor in the web build (clang 14 with libc++ 13).
Shader::Shader(std::string name, ShaderKind kind, std::string fragmentSource)
    : name_(std::move(name)), kind_(kind), fragment_(std::move(fragmentSource)) {}

Shader::Shader(std::string name, ShaderKind kind, std::string fragmentSource,
               VertexProperties vertexProperties)
    : name_(std::move(name)),
      kind_(kind),
      fragment_(std::move(fragmentSource)),
      vertexProperties_(std::move(vertexProperties)) {}

// Unused slots hold empty strings, so without the first test an empty name would match one.
bool Shader::takesPerVertex(std::string_view name) const {
  return !name.empty() && std::find(vertexProperties_.begin(), vertexProperties_.end(), name) !=
                              vertexProperties_.end();
}

Shader::~Shader() {
  // A program id means something only in the context that made it. In another context the same
  // number may name a different program, so deletion needs a matching context.
  if (program_ && context_ == render_detail::liveContext())
    gl::glDeleteProgram(program_);
}

unsigned Shader::program() const {
  const int live = render_detail::liveContext();
  if (!live)
    return 0;
  // The old id and locations mean nothing in a new context. Clearing failed_ too gives a shader
  // that failed before a fresh try.
  if (context_ != live) {
    context_ = live;
    failed_ = false;
    program_ = 0;
    uniforms_.clear();
  }
  // failed_ keeps a broken source from being compiled and logged again on each call.
  if (!program_ && !failed_) {
    const char* vertex = kind_ == ShaderKind::SPRITE ? shader_sources::SPRITE_VERTEX
                                                     : shader_sources::FULLSCREEN_VERTEX;
    program_ = link(vertex, fragment_.c_str(), name_);
    failed_ = program_ == 0;
  }
  return program_;
}

int Shader::uniform(std::string_view name) const {
  if (auto it = uniforms_.find(name); it != uniforms_.end())
    return it->second;
  const unsigned p = program();
  const int location = p ? gl::glGetUniformLocation(p, std::string(name).c_str()) : -1;
  // Answers from a real program are cached, including -1 for an absent name. Without a program the
  // -1 is not stored, so a later call asks again.
  if (p)
    uniforms_.emplace(std::string(name), location);
  return location;
}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  // Created on the first call and shared from then on. This needs no live context, since compiling
  // waits for program().
  static const auto spriteShader = std::make_shared<Shader>("Sprites/Default", ShaderKind::SPRITE,
                                                            shader_sources::SPRITE_FRAGMENT);
  static const auto perspectiveShader = std::make_shared<Shader>(
      "Sprites/Perspective", ShaderKind::SPRITE, shader_sources::PERSPECTIVE_FRAGMENT,
      Shader::VertexProperties{"_AtlasPosition", "_PerspectiveAmount"});
  static const auto copyShader = std::make_shared<Shader>("Hidden/Copy", ShaderKind::FULLSCREEN,
                                                          shader_sources::COPY_FRAGMENT);
  for (const auto& shader : {spriteShader, perspectiveShader, copyShader}) {
    if (shader->name() == name)
      return shader;
  }
  return nullptr;
}

const std::shared_ptr<Material>& Material::defaultSprite() {
  static const auto material = std::make_shared<Material>(Shader::find("Sprites/Default"));
  return material;
}

std::shared_ptr<Material> Material::perspective() {
  auto material = std::make_shared<Material>(Shader::find("Sprites/Perspective"));
  material->setFloat("_PerspectiveAmount", 0);
  material->setVector("_AtlasPosition", {});
  return material;
}

std::shared_ptr<Material> Material::sprite(BlendMode blend) {
  auto material = std::make_shared<Material>(Shader::find("Sprites/Default"));
  material->setBlend(blend);
  return material;
}

void MaterialProperties::setFloat(std::string_view name, float value) {
  setProperty(floats_, name, value);
}
float MaterialProperties::getFloat(std::string_view name, float fallback) const {
  const float* v = findProperty(floats_, name);
  return v ? *v : fallback;
}
void MaterialProperties::setVector(std::string_view name, Vec4 value) {
  setProperty(vectors_, name, value);
}
Vec4 MaterialProperties::getVector(std::string_view name, Vec4 fallback) const {
  const Vec4* v = findProperty(vectors_, name);
  return v ? *v : fallback;
}
bool MaterialProperties::has(std::string_view name) const {
  return findProperty(floats_, name) || findProperty(vectors_, name);
}
// Vectors are searched first, so a name set both ways yields its vector. A float 0.5 comes out as
// {0.5, 0, 0, 0}; on a miss, out is left untouched.
bool MaterialProperties::find(std::string_view name, Vec4& out) const {
  if (const Vec4* v = findProperty(vectors_, name)) {
    out = *v;
    return true;
  }
  if (const float* f = findProperty(floats_, name)) {
    out = {*f, 0, 0, 0};
    return true;
  }
  return false;
}

// With amount 1 the top row gets 1 / (1 + 1) = 0.5 of the width, the middle row 1 / 1.5, about
// 0.67, and the bottom row all of it. Only up is clamped; amount must stay above -1 to keep the
// divisor positive at each height.
float perspectiveRowScale(float amount, float up) {
  return 1.0f / (1.0f + amount * std::clamp(up, 0.0f, 1.0f));
}

}  // namespace engine
