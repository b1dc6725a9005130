/*
 * Takes a camera's drawing offscreen and carries it to the screen through full-screen passes. The
 * caller binds the picture with beginCamera(), draws into it and calls finishCamera(), which adds
 * bloom and runs the effects material as far as each is wanted. Every pass goes through
 * fullscreen(), which expects the pass's own uniforms to be set on the program beforehand. Targets
 * are kept between frames and rebuilt when their size changes; the one for effects is dropped
 * while unused.
 */
#include "engine/render/post_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_memory.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"

namespace engine {

// Only the size decides whether a target is reused, so each must be asked for with the same
// withStencil every time: scene_ with it, the others without. The early return binds nothing.
void RenderTarget::ensure(int w, int h, bool withStencil) {
  if (framebuffer && width == w && height == h)
    return;
  release();
  width = w;
  height = h;
  gl::glGenTextures(1, &color);
  gl::glBindTexture(GL_TEXTURE_2D, color);
  gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter reads mipmaps, which this texture lacks; without GL_LINEAR it
  // would be incomplete.
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::glGenFramebuffers(1, &framebuffer);
  gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  // Widening w first keeps the product from overflowing int. 1920 × 1080 gives 8,294,400 bytes of
  // colour, and a stencil-only buffer adds 2,073,600.
  bytes = std::int64_t{w} * h * 4 + (withStencil ? attachStencil() : 0);
  render_detail::countTargetBytes(bytes);
}

// Masks need only the stencil: a stencil-only buffer costs a byte a pixel where the packed
// depth-stencil costs four. A driver may refuse that combination, so it falls back.
std::int64_t RenderTarget::attachStencil() {
  const std::int64_t pixels = std::int64_t{width} * height;
  gl::glGenRenderbuffers(1, &stencil);
  gl::glBindRenderbuffer(GL_RENDERBUFFER, stencil);
  gl::glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
  if (gl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    return pixels;
  // The refused buffer is detached first, then the same name gets new storage as packed
  // depth-stencil.
  gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  gl::glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                stencil);
  return pixels * 4;
}

void RenderTarget::release() {
  if (framebuffer)
    gl::glDeleteFramebuffers(1, &framebuffer);
  if (color)
    gl::glDeleteTextures(1, &color);
  if (stencil)
    gl::glDeleteRenderbuffers(1, &stencil);
  render_detail::countTargetBytes(-bytes);
  // The old width and height remain, but a zero framebuffer makes the next ensure() rebuild.
  framebuffer = color = stencil = 0;
  bytes = 0;
}

PostEffects::PostEffects(Renderer& renderer)
    : renderer_(renderer),
      bright_("Hidden/BloomBright", ShaderKind::FULLSCREEN, shader_sources::BLOOM_BRIGHT_FRAGMENT),
      blur_("Hidden/Blur", ShaderKind::FULLSCREEN, shader_sources::BLUR_FRAGMENT),
      composite_("Hidden/BloomComposite", ShaderKind::FULLSCREEN,
                 shader_sources::BLOOM_COMPOSITE_FRAGMENT) {
  gl::glGenVertexArrays(1, &emptyVao_);
}

// RenderTarget has no destructor, so its GL objects are deleted here, while the context must still
// be alive.
PostEffects::~PostEffects() {
  for (RenderTarget* t : {&scene_, &effect_, &bloomA_, &bloomB_})
    t->release();
  gl::glDeleteVertexArrays(1, &emptyVao_);
}

void PostEffects::beginCamera(int width, int height) {
  // A zero-sized texture cannot complete a framebuffer, hence at least 1 × 1.
  scene_.ensure(std::max(width, 1), std::max(height, 1), true);
  gl::glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
}

// Draws three vertices without attributes, so the shader has to work out their positions. A null
// target keeps the framebuffer and viewport that toScreen() set.
void PostEffects::fullscreen(const Shader& shader, unsigned source, const RenderTarget* target) {
  if (target) {
    gl::glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    gl::glViewport(0, 0, target->width, target->height);
  }
  gl::glUseProgram(shader.program());
  gl::glUniform1i(shader.uniform("u_texture"), 0);
  gl::glActiveTexture(GL_TEXTURE0);
  gl::glBindTexture(GL_TEXTURE_2D, source);
  gl::glBindVertexArray(emptyVao_);
  gl::glDrawArrays(GL_TRIANGLES, 0, 3);
  gl::glBindVertexArray(0);
  ++renderer_.stats_.drawCalls;
}

void PostEffects::finishCamera(const Camera& camera, Rect viewport) {
  // Drawing sprites leaves blending on; the offscreen passes must overwrite their targets instead.
  gl::glDisable(GL_BLEND);
  gl::glDisable(GL_STENCIL_TEST);
  const Material* effects = camera.effectsMaterial().get();
  // A material with another kind of shader counts as none.
  if (effects && effects->shader().kind() != ShaderKind::FULLSCREEN)
    effects = nullptr;
  const BloomSettings& bloom = camera.bloom();
  if (!bloom.enabled || !effects)
    effect_.release();
  unsigned image = scene_.color;
  if (bloom.enabled) {
    blurBrightParts(bloom);
    if (!effects) {
      toScreen(viewport);
      addBloom(bloom, nullptr);
      return;
    }
    effect_.ensure(scene_.width, scene_.height, false);
    addBloom(bloom, &effect_);
    image = effect_.color;
  }
  toScreen(viewport);
  const Shader& shader = effects ? effects->shader() : *Shader::find("Hidden/Copy");
  gl::glUseProgram(shader.program());
  if (effects) {
    for (const auto& [name, value] : effects->floats())
      gl::glUniform1f(shader.uniform(name), value);
    for (const auto& [name, v] : effects->vectors())
      gl::glUniform4f(shader.uniform(name), v.x, v.y, v.z, v.w);
  }
  fullscreen(shader, image, nullptr);
}

// A 1920 × 1080 picture is blurred at 960 × 540, with direction steps of one texel (1/960 across,
// 1/540 down). The two targets take turns because a pass cannot read the texture it writes; the
// result ends in bloomA_, where addBloom() reads it.
void PostEffects::blurBrightParts(const BloomSettings& bloom) {
  const int w = std::max(scene_.width / 2, 1), h = std::max(scene_.height / 2, 1);
  bloomA_.ensure(w, h, false);
  bloomB_.ensure(w, h, false);
  gl::glUseProgram(bright_.program());
  gl::glUniform1f(bright_.uniform("u_threshold"), bloom.threshold);
  fullscreen(bright_, scene_.color, &bloomA_);
  for (int pass = 0; pass < 2; ++pass) {
    gl::glUseProgram(blur_.program());
    gl::glUniform2f(blur_.uniform("u_direction"), 1.0f / w, 0);
    fullscreen(blur_, bloomA_.color, &bloomB_);
    gl::glUseProgram(blur_.program());
    gl::glUniform2f(blur_.uniform("u_direction"), 0, 1.0f / h);
    fullscreen(blur_, bloomB_.color, &bloomA_);
  }
}

void PostEffects::addBloom(const BloomSettings& bloom, const RenderTarget* target) {
  gl::glUseProgram(composite_.program());
  gl::glUniform1f(composite_.uniform("u_strength"), bloom.intensity * bloom.fadeAmount);
  gl::glUniform1i(composite_.uniform("u_bloom"), 1);
  gl::glActiveTexture(GL_TEXTURE1);
  gl::glBindTexture(GL_TEXTURE_2D, bloomA_.color);
  fullscreen(composite_, scene_.color, target);
}

// The camera's picture is premultiplied by its own blending, so it lays over what earlier
// cameras drew with (one, one minus source alpha).
void PostEffects::toScreen(Rect viewport) {
  gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_.setViewport(viewport);
  gl::glEnable(GL_BLEND);
  // Colour 0.1 with alpha 0.25 over 0.8 gives 0.1 + 0.8 × 0.75 = 0.7.
  gl::glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
