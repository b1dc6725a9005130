/*
 * Keeps one window for the whole suite, while each test gets its own app and camera. SetUp
 * attaches the window's renderer to the new app, render() steps that app and stores the captured
 * pixels in frame_, and at() reads them back through the camera. A test therefore calls render()
 * before at(), and the next render() replaces the image.
 */
#include "tests/engine/render/render_fixture.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

std::unique_ptr<SdlWindow> RenderTest::window_;

void RenderTest::SetUpTestSuite() {
  // SDL reads this when its video starts, so it has to be set before the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  window_ = SdlWindow::open({"render test", SIZE, SIZE, false, false, false});
  ASSERT_TRUE(window_) << "no GL ES 3.0 context on SDL's offscreen driver";
}

void RenderTest::TearDownTestSuite() {
  window_.reset();
}

void RenderTest::SetUp() {
  ASSERT_TRUE(window_);
  app_ = makeHeadlessApp();
  window_->renderer().attach(*app_.app);
  auto& object = SceneObject::create("Camera");
  object.setLocalPosition({0, 0, -10});
  camera_ = &object.addComponent<Camera>();
  // Half the view's height in world units: 200 × 0.5 / 100 = 1.
  camera_->setOrthographicSize(SIZE * 0.5f / PIXELS_PER_UNIT);
}

void RenderTest::TearDown() {
  if (HasFailure() && !frame_.empty()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + ".png";
    // Parameterised tests have slashes in their names, which would be taken for directories.
    for (char& c : name)
      c = (c == '/') ? '_' : c;
    writePng(frame_, name);
    std::printf("wrote %s\n", name.c_str());
  }
  app_.app.reset();
}

const Image& RenderTest::render(int frames) {
  if (frames > 1)
    app_.app->runFrames(frames - 1);
  window_->renderer().captureNextFrame();
  app_.app->step();
  frame_ = *window_->renderer().takeCapture();
  return frame_;
}

Color RenderTest::at(float x, float y) const {
  const Vec2 p = camera_->worldToScreenPoint({x, y, 0});
  // Screen y counts up from the bottom, image rows down from the top: y 100 is row 99.
  return frame_.pixel(static_cast<int>(std::floor(p.x)),
                      SIZE - 1 - static_cast<int>(std::floor(p.y)));
}

SpriteRenderer& RenderTest::square(Color color, float size, Vec3 position) {
  auto& object = SceneObject::create("Square");
  object.setLocalPosition(position);
  // The sprite is 4 pixels, or 0.04 units, wide, so size 1 needs a scale of 25.
  object.setLocalScale({size * PIXELS_PER_UNIT / 4, size * PIXELS_PER_UNIT / 4, 1});
  auto& renderer = object.addComponent<SpriteRenderer>();
  if (!white_)
    white_ = Sprite::whole(Texture::fromImage(Image::filled(4, 4, {1, 1, 1, 1})));
  renderer.setSprite(white_);
  renderer.setColor(color);
  return renderer;
}

::testing::AssertionResult near(Color a, Color e, float tolerance) {
  // Alpha is left out of the comparison.
  const bool ok = std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
                  std::abs(a.b - e.b) <= tolerance;
  if (ok)
    return ::testing::AssertionSuccess();
  std::ostringstream s;
  s << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") expected (" << e.r << ", " << e.g
    << ", " << e.b << ")";
  return ::testing::AssertionFailure() << s.str();
}

}  // namespace engine
