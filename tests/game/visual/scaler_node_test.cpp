// ScalerNode on the headless App: it starts the asset loader when nothing has, and takes the
// loader's world scale on x and y with 1 on z.
#include "game/visual/scaler_node.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/screen.h"
#include "game/foundation/asset_loader.h"

namespace game {
namespace {

class ScalerNodeTest : public ::testing::Test {
 protected:
  ScalerNodeTest() { AssetLoader::resetForTests(); }
  ~ScalerNodeTest() override {
    AssetLoader::resetForTests();
    engine::setHeadlessScreenSize({});
  }
  /// An object scaled (3, 3, 3), so the node's own scale shows, with a ScalerNode added.
  engine::SceneObject& scaledObject() {
    engine::SceneObject& object = engine::SceneObject::create("Scaled");
    object.setLocalScale({3, 3, 3});
    object.addComponent<ScalerNode>();
    return object;
  }

  engine::HeadlessApp h = engine::makeHeadlessApp();
};

TEST_F(ScalerNodeTest, StartsTheAssetLoaderWhenNothingHas) {
  engine::setHeadlessScreenSize({1125, 2436});
  engine::SceneObject& object = scaledObject();
  ASSERT_FALSE(AssetLoader::initialized);

  h.app->runFrames(1);
  EXPECT_TRUE(AssetLoader::initialized);
  EXPECT_EQ(AssetLoader::assetSubfolderName, "iPhoneX");
  const engine::Vec3 scale = object.localScale();
  EXPECT_FLOAT_EQ(scale.x, AssetLoader::worldScale);
  EXPECT_FLOAT_EQ(scale.y, AssetLoader::worldScale);
  EXPECT_FLOAT_EQ(scale.z, 1);
}

TEST_F(ScalerNodeTest, TakesTheCorrectionOfAnInitialisedLoader) {
  AssetLoader::initialized = true;
  AssetLoader::worldScale = 0.66f;
  engine::SceneObject& object = scaledObject();

  h.app->runFrames(1);
  const engine::Vec3 scale = object.localScale();
  EXPECT_FLOAT_EQ(scale.x, 0.66f);
  EXPECT_FLOAT_EQ(scale.y, 0.66f);
  EXPECT_FLOAT_EQ(scale.z, 1);
}

}  // namespace
}  // namespace game
