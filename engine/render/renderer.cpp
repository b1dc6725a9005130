/*
 * Sets up the GL objects of the one live renderer and runs a frame from scenes to screen.
 * renderFrame() gathers the enabled cameras, drawables and masks; for each camera renderCamera()
 * clears its area, writes the masks to the stencil, then collects and draws the rest. current_ is
 * set once GL has loaded and cleared at the end of destruction; the screen and graphics queries
 * answer from it, or from the headless values without one.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/context.h"
#include "engine/render/drawable.h"
#include "engine/render/font.h"
#include "engine/render/post_effects.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

Renderer* Renderer::current_ = nullptr;

namespace {
ScreenSize headlessScreen;
GraphicsInfo headlessGraphics;

// The persistent scene's components come first, and the stable camera sort keeps that order
// between equal depths.
template <class T>
void collectLive(SceneManager& scenes, std::vector<T*>& out) {
  scenes.persistentScene().collectComponents(out, false);
  scenes.activeScene().collectComponents(out, false);
  out.erase(std::remove_if(out.begin(), out.end(), [](T* c) { return !c->enabled(); }), out.end());
}
}  // namespace

ScreenSize screenSize() {
  if (const Renderer* r = Renderer::current())
    return {r->width(), r->height()};
  return headlessScreen;
}

void setHeadlessScreenSize(ScreenSize size) {
  headlessScreen = size;
}

GraphicsInfo graphicsInfo() {
  if (const Renderer* r = Renderer::current())
    return r->graphicsInfo();
  return headlessGraphics;
}

void setHeadlessGraphicsInfo(GraphicsInfo info) {
  headlessGraphics = std::move(info);
}

// WebGL is looked for first because a version string can name both: in "OpenGL ES 3.0 (WebGL 2.0)"
// the match starts at 15, the digits stop at the bracket at 24, and "WebGL 2.0" is returned. A
// string with neither name comes back whole.
std::string graphicsApiName(std::string_view glVersion) {
  for (const std::string_view api : {"WebGL ", "OpenGL ES "}) {
    const std::size_t at = glVersion.find(api);
    if (at == std::string_view::npos)
      continue;
    const std::size_t end = glVersion.find_first_not_of("0123456789.", at + api.size());
    return std::string(glVersion.substr(at, end == std::string_view::npos ? end : end - at));
  }
  return std::string(glVersion);
}

std::unique_ptr<Renderer> Renderer::create(gl::ProcLoader loader, int width, int height) {
  if (current_) {
    logError("Renderer: one renderer at a time; the second was not created");
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique. If GL fails to load, the
  // destructor sees that current_ is not this renderer and leaves GL alone.
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->width_ = width;
  renderer->height_ = height;
  if (!renderer->init(loader))
    return nullptr;
  return renderer;
}

bool Renderer::init(gl::ProcLoader loader) {
  if (!gl::load(loader))
    return false;
  context_ = render_detail::beginContext();
  current_ = this;
  readGraphicsInfo();
  gl::glGenVertexArrays(1, &vao_);
  gl::glGenBuffers(1, &vbo_);
  gl::glGenBuffers(1, &ibo_);
  // The vertex array records the index buffer and attribute pointers set from here on, so a draw
  // gets them back by binding vao_.
  gl::glBindVertexArray(vao_);
  gl::glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl::glEnableVertexAttribArray(0);
  gl::glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  gl::glEnableVertexAttribArray(1);
  gl::glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
  gl::glEnableVertexAttribArray(2);
  // Normalised: a byte of 255 reaches the shader as 1.0.
  gl::glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
  for (int slot = 0; slot < Shader::VERTEX_PROPERTY_SLOTS; ++slot) {
    const auto location = static_cast<GLuint>(3 + slot);
    const std::size_t offset =
        offsetof(Vertex, properties) + sizeof(Vec4) * static_cast<std::size_t>(slot);
    gl::glEnableVertexAttribArray(location);
    gl::glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
  }
  gl::glBindVertexArray(0);
  post_ = std::make_unique<PostEffects>(*this);
  return true;
}

Renderer::~Renderer() {
  // app_ is used only while it is still the current App, as it may be gone by now.
  if (app_ && App::current() == app_)
    app_->removeStageCallback(stageId_);
  if (current_ != this)
    return;
  // Reset by hand because member destructors run after this body, when the context has already
  // been ended, and PostEffects deletes GL objects.
  post_.reset();
  gl::glDeleteBuffers(1, &vbo_);
  gl::glDeleteBuffers(1, &ibo_);
  gl::glDeleteVertexArrays(1, &vao_);
  Texture::clearCache();
  Font::clearCache();
  render_detail::endContext();
  current_ = nullptr;
}

void Renderer::readGraphicsInfo() {
  // glGetString returns null on an error, and a std::string cannot be built from null.
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(gl::glGetString(name));
    return std::string(s ? s : "");
  };
  info_.version = text(GL_VERSION);
  info_.apiName = graphicsApiName(info_.version);
  info_.device = text(GL_RENDERER);
  gl::glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info_.maxTextureSize);
  // Neither GL ES nor WebGL reports graphics memory; 0 says so rather than a guess.
  info_.graphicsMemoryMB = 0;
  // Instanced drawing is core in GL ES 3.0 and WebGL2, the least this renderer runs on.
  info_.supportsInstancing = true;
  // Starts at 0 so that a failed query reads as no stencil. The bits belong to the bound
  // framebuffer, hence the bind to 0.
  GLint stencil = 0;
  gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::glGetIntegerv(GL_STENCIL_BITS, &stencil);
  log("Renderer: " + info_.version + " on " + info_.device + ", largest texture " +
      std::to_string(info_.maxTextureSize) + (stencil ? "" : ", no stencil: sprite masks are off"));
}

void Renderer::attach(App& app) {
  app_ = &app;
  stageId_ = app.addStageCallback(Stage::RENDER, [this] { renderFrame(app_->scenes()); });
}

void Renderer::setDrawableSize(int width, int height) {
  width_ = width;
  height_ = height;
}

int Renderer::addOverlay(std::function<void(Renderer&)> draw) {
  // Ids only count up, so a removed overlay's id is not handed out again.
  overlays_.push_back({nextOverlayId_, std::move(draw)});
  return nextOverlayId_++;
}

void Renderer::removeOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                 [id](const Overlay& o) { return o.id == id; }),
                  overlays_.end());
}

void Renderer::renderFrame(SceneManager& scenes) {
  stats_.drawCalls = 0;
  stats_.sprites = 0;
  stats_.cameras = 0;
  stats_.passes.clear();
  std::vector<Drawable*> drawables;
  collectLive(scenes, drawables);
  std::vector<Camera*> cameras;
  collectLive(scenes, cameras);
  masks_.clear();
  collectLive(scenes, masks_);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::glViewport(0, 0, width_, height_);
  // With no camera to clear the frame, the overlays would otherwise draw over old pixels.
  if (cameras.empty()) {
    gl::glClearColor(0, 0, 0, 1);
    gl::glClear(GL_COLOR_BUFFER_BIT);
  }
  for (Camera* camera : cameras) {
    beginPass(camera->object().name());
    renderCamera(*camera, drawables);
    endPass();
  }
  setViewport({0, 0, static_cast<float>(width_), static_cast<float>(height_)});
  beginPass(FrameStats::OVERLAYS);
  for (std::size_t i = 0; i < overlays_.size(); ++i)
    overlays_[i].draw(*this);
  endPass();
  // Read after the overlays, so the capture includes them.
  if (captureRequested_) {
    capture_ = readPixels();
    captureRequested_ = false;
  }
  // Swapped, not copied: both keep their pass lists' room, so a frame allocates nothing here.
  std::swap(lastStats_, stats_);
}

// The pass first holds the totals at its start, and endPass() turns them into differences: 12
// calls before and 20 after leave 8. Passes cannot nest, as endPass() works on the last one.
void Renderer::beginPass(const std::string& name) {
  PassStats& pass = stats_.passes.emplace_back();
  pass.name = name;
  pass.drawCalls = stats_.drawCalls;
  pass.sprites = stats_.sprites;
}

void Renderer::endPass() {
  PassStats& pass = stats_.passes.back();
  pass.drawCalls = stats_.drawCalls - pass.drawCalls;
  pass.sprites = stats_.sprites - pass.sprites;
}

const PassStats* FrameStats::pass(std::string_view name) const {
  for (const PassStats& p : passes) {
    if (p.name == name)
      return &p;
  }
  return nullptr;
}

void Renderer::setViewport(Rect pixels) {
  viewport_ = pixels;
  gl::glViewport(static_cast<GLint>(std::lround(pixels.x)),
                 static_cast<GLint>(std::lround(pixels.y)),
                 static_cast<GLsizei>(std::lround(pixels.width)),
                 static_cast<GLsizei>(std::lround(pixels.height)));
}

void Renderer::renderCamera(Camera& camera, const std::vector<Drawable*>& drawables) {
  ++stats_.cameras;
  const Rect px = camera.pixelRect();
  const bool offscreen = camera.bloom().enabled || camera.effectsMaterial();
  if (offscreen) {
    post_->beginCamera(static_cast<int>(std::lround(px.width)),
                       static_cast<int>(std::lround(px.height)));
    // The offscreen picture has its own origin, so the camera's screen position is left to
    // finishCamera().
    setViewport({0, 0, px.width, px.height});
  } else {
    setViewport(px);
  }
  // glClear ignores the viewport but obeys the scissor, which keeps the clear out of other
  // cameras' areas.
  gl::glEnable(GL_SCISSOR_TEST);
  gl::glScissor(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
                static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
  // Earlier draws can leave the stencil write mask at 0, and glClear would then not touch the
  // stencil.
  gl::glStencilMask(0xff);
  gl::glClearStencil(0);
  GLbitfield clear = GL_STENCIL_BUFFER_BIT;
  // An offscreen target still holds its last picture, so it is cleared whatever the camera's flags
  // say; transparent black lets earlier cameras show through.
  if (camera.clearFlags() == CameraClear::SOLID_COLOR || offscreen) {
    const Color c = camera.clearFlags() == CameraClear::SOLID_COLOR ? camera.backgroundColor()
                                                                    : Color{0, 0, 0, 0};
    gl::glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  gl::glClear(clear);
  gl::glDisable(GL_SCISSOR_TEST);
  drawMasks(camera);
  scratch_.clear();
  for (Drawable* d : drawables) {
    // Layers wrap at 32: layer 33 tests bit 1, which a culling mask of 2 lets through.
    if (camera.cullingMask() & (1u << (d->renderLayer() & 31)))
      d->collect(scratch_, camera);
  }
  draw(scratch_, camera.viewProjection());
  if (offscreen)
    post_->finishCamera(camera, px);
}

void Renderer::drawMasks(Camera& camera) {
  // Each mask sets its own stencil bit where its sprite is opaque enough; renderers then test
  // those bits (MaskInteraction).
  for (SpriteMask* mask : masks_) {
    if (!(camera.cullingMask() & (1u << (mask->renderLayer() & 31))) || !mask->sprite())
      continue;
    scratch_.clear();
    mask->collect(scratch_, camera);
    // applyState() writes to the stencil instead of the colour while this is not 0. Each mask
    // needs its own draw for its own bit, and the reset lets later drawables show.
    maskWriteBit_ = mask->stencilBit();
    draw(scratch_, camera.viewProjection(), true);
    maskWriteBit_ = 0;
  }
}

}  // namespace engine
