// A camera's image passes: the camera draws into an offscreen target, then bloom (bright pass,
// blurred at half size, added back) and the effects material write it into its viewport. A
// full-size picture costs 4 bytes a pixel, so only an effects material after bloom gets a second
// one; bloom alone is added back on the way to the screen.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

struct BloomSettings;
class Camera;
class Renderer;

/// A framebuffer with a colour texture and, when asked, a stencil buffer.
struct RenderTarget {
  unsigned framebuffer = 0;
  unsigned color = 0;
  unsigned stencil = 0;
  int width = 0;
  int height = 0;
  std::int64_t bytes = 0;

  void ensure(int w, int h, bool withStencil);
  void release();

 private:
  std::int64_t attachStencil();
};

class PostEffects {
 public:
  explicit PostEffects(Renderer& renderer);
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  /// Binds the camera's offscreen target, sized width × height pixels.
  void beginCamera(int width, int height);
  /// Runs the camera's passes and writes the result into the screen at `viewport` (pixels).
  void finishCamera(const Camera& camera, Rect viewport);

 private:
  void fullscreen(const Shader& shader, unsigned source, const RenderTarget* target);
  void blurBrightParts(const BloomSettings& bloom);
  /// The camera's picture with its bloom added, into `target` or (nullptr) the screen.
  void addBloom(const BloomSettings& bloom, const RenderTarget* target);
  void toScreen(Rect viewport);

  Renderer& renderer_;
  RenderTarget scene_;
  RenderTarget effect_;
  RenderTarget bloomA_;
  RenderTarget bloomB_;
  Shader bright_;
  Shader blur_;
  Shader composite_;
  unsigned emptyVao_ = 0;
};

}  // namespace engine
