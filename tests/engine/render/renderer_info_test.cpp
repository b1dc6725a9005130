// The graphics facts the renderer reads from its context, and that they win over the headless
// ones while it lives.
#include <string>

#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

TEST_F(RenderTest, RendererReportsItsContextsFacts) {
  GraphicsInfo headless;
  headless.apiName = "none";
  headless.maxTextureSize = 1;
  setHeadlessGraphicsInfo(headless);
  const GraphicsInfo info = graphicsInfo();
  setHeadlessGraphicsInfo({});
  EXPECT_EQ(info.apiName.rfind("OpenGL ES 3.", 0), 0u) << info.apiName;
  EXPECT_NE(info.version.find(info.apiName), std::string::npos) << info.version;
  EXPECT_FALSE(info.device.empty());
  EXPECT_GE(info.maxTextureSize, 2048);  // the least GL ES 3.0 allows
  EXPECT_EQ(info.graphicsMemoryMB, 0);
  EXPECT_TRUE(info.supportsInstancing);
  EXPECT_FALSE(info.multiThreaded);
}

}  // namespace
}  // namespace engine
