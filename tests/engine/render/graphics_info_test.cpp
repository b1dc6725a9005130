// Graphics facts without a context: the API's short name from GL_VERSION texts, and the
// headless answer that tests set.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/graphics_info.h"

namespace engine {
namespace {

// Checks the two graphics queries that work without a window. The first test runs version texts
// through the name shortener: WebGL wins even inside an OpenGL ES text, driver details after the
// version number are dropped, and a text that begins with neither name comes back unchanged. The
// second replaces the headless facts and reads them back.
TEST(GraphicsInfoTest, ApiNameIsShortenedFromTheVersionText) {
  const std::pair<const char*, const char*> cases[] = {
      {"OpenGL ES 3.2 Mesa 22.3.6", "OpenGL ES 3.2"},
      {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", "WebGL 2.0"},
      {"WebGL 2.0 (OpenGL ES 3.0 Chromium)", "WebGL 2.0"},
      {"WebGL 2.0", "WebGL 2.0"},
      {"OpenGL ES 3.1", "OpenGL ES 3.1"},
      {"4.6 (Compatibility Profile) Mesa 22.3.6", "4.6 (Compatibility Profile) Mesa 22.3.6"},
      {"", ""}};
  for (const auto& [version, name] : cases)
    EXPECT_EQ(graphicsApiName(version), name) << version;
}

TEST(GraphicsInfoTest, WithoutARendererTheHeadlessFactsAnswer) {
  // Read before anything is set, so these values are the built-in defaults.
  const GraphicsInfo defaults = graphicsInfo();
  EXPECT_EQ(defaults.maxTextureSize, 2048);
  EXPECT_EQ(defaults.graphicsMemoryMB, 0);
  EXPECT_FALSE(defaults.supportsInstancing);
  GraphicsInfo phone;
  phone.apiName = "WebGL 2.0";
  phone.maxTextureSize = 16384;
  phone.graphicsMemoryMB = 3072;
  setHeadlessGraphicsInfo(phone);
  const GraphicsInfo answered = graphicsInfo();
  EXPECT_EQ(answered.apiName, "WebGL 2.0");
  EXPECT_EQ(answered.maxTextureSize, 16384);
  EXPECT_EQ(answered.graphicsMemoryMB, 3072);
  // The headless facts are shared state, so the defaults go back for whatever test runs next.
  setHeadlessGraphicsInfo({});
}

}  // namespace
}  // namespace engine
