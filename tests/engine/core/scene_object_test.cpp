// Scene objects: hierarchy, transforms, components, lifecycle and destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Compares with a tolerance, since float rotations do not give exact results: a quarter turn
// leaves tiny remainders where zeros are expected.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneObjectTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the App, whose teardown calls onDestroy
  // Members are destroyed in reverse order, so h has to stay below journal for the onDestroy notes
  // at teardown to find a live vector.
  HeadlessApp h = makeHeadlessApp();
};

// Notes its start, update and destruction under a label. Without a journal pointer it stays
// silent, which makes it a plain component to search for.
struct Tagged : Component {
  std::string label;
  std::vector<std::string>* journal = nullptr;
  Tagged(std::string l = "", std::vector<std::string>* j = nullptr)
      : label(std::move(l)), journal(j) {}
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDestroy() override { note("onDestroy"); }
  void note(const std::string& what) {
    if (journal)
      journal->push_back(label + ":" + what);
  }
};

TEST_F(SceneObjectTest, HierarchyFindSiblingsAndActivity) {
  SceneObject& root = SceneObject::create("Root");
  SceneObject& panel = SceneObject::create("Panel", &root);
  SceneObject& title = SceneObject::create("Title", &panel);
  SceneObject& other = SceneObject::create("Other", &root);
  EXPECT_EQ(root.find("Panel/Title"), &title);
  EXPECT_EQ(root.find("Panel/Missing"), nullptr);
  EXPECT_EQ(root.findChild("Other"), &other);
  EXPECT_EQ(panel.siblingIndex(), 0);
  // Panel moves from index 0 to 1, and Other closes the gap and becomes child 0.
  panel.setAsLastSibling();
  EXPECT_EQ(panel.siblingIndex(), 1);
  EXPECT_EQ(root.child(0), &other);

  // Switching Panel off leaves the child's own flag alone; only its state within the hierarchy
  // changes.
  panel.setActive(false);
  EXPECT_TRUE(title.activeSelf());
  EXPECT_FALSE(title.activeInHierarchy());

  title.setParent(nullptr);
  EXPECT_EQ(title.parent(), nullptr);
  EXPECT_EQ(panel.childCount(), 0);
  // An object without a parent becomes a root of the active scene, so it can be found by name
  // there.
  EXPECT_EQ(h.app->scenes().activeScene().findRoot("Title"), &title);
  // Title is a root by now, so Root can go under it; the reverse step that follows would then
  // close a loop.
  root.setParent(&title);
  title.setParent(&root);  // would make a cycle: refused
  EXPECT_EQ(title.parent(), nullptr);
}

TEST_F(SceneObjectTest, WorldTransformsComposeAndSurviveReparenting) {
  SceneObject& parent = SceneObject::create("Parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 2});
  parent.setLocalEulerAngles({0, 0, 90});
  SceneObject& child = SceneObject::create("Child", &parent);
  child.setLocalPosition({1, 0, 0});
  // Scaling takes (1, 0, 0) to (2, 0, 0), the quarter turn about z takes that to (0, 2, 0), and
  // the parent's position moves it to (10, 2, 0).
  expectNear(child.position(), {10, 2, 0});  // scaled by 2, rotated a quarter turn
  expectNear(child.eulerAngles(), {0, 0, 90});

  // With true the world transform is kept, so the local values take over what the parent used to
  // add: its scale of 2 and its rotation of 90 degrees.
  child.setParent(nullptr, true);
  expectNear(child.position(), {10, 2, 0});
  expectNear(child.localScale(), {2, 2, 2});
  expectNear(child.localEulerAngles(), {0, 0, 90});

  // With false the local numbers are kept as they are, so the object moves in the world.
  child.setParent(&parent, false);
  expectNear(child.localPosition(), {10, 2, 0});
  // The given point is the parent's own position, which is the origin in the parent's local space.
  child.setPosition({10, 0, 0});
  expectNear(child.localPosition(), {0, 0, 0});
}

TEST_F(SceneObjectTest, ComponentsAreFoundOnTheObjectAndItsChildren) {
  SceneObject& root = SceneObject::create("Root");
  SceneObject& hidden = SceneObject::create("Hidden", &root);
  hidden.setActive(false);
  auto& deep = hidden.addComponent<Tagged>("deep");
  // getComponent looks at the object itself. The search through the children passes over inactive
  // objects unless true is given, which is why deep appears only in the third check.
  EXPECT_EQ(root.getComponent<Tagged>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Tagged>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Tagged>(true), &deep);
  auto& near = root.addComponent<Tagged>("near");
  // The search includes the object it is called on, so a component on the root is found without
  // going into the children.
  EXPECT_EQ(root.getComponentInChildren<Tagged>(), &near);
  EXPECT_EQ(root.getComponentsInChildren<Tagged>(true).size(), 2u);
  EXPECT_EQ(h.app->scenes().findObjectsOfType<Tagged>().size(), 1u);
  EXPECT_EQ(h.app->scenes().findObjectsOfType<Tagged>(true).size(), 2u);
}

TEST_F(SceneObjectTest, StartRunsBeforeTheFirstUpdateAndLateComponentsWaitAFrame) {
  struct Spawner : Component {
    std::vector<std::string>* journal;
    explicit Spawner(std::vector<std::string>* j) : journal(j) {}
    void update() override {
      if (!spawned)
        object().addComponent<Tagged>("late", journal);
      // Without the flag a new component would be added in each frame.
      spawned = true;
    }
    bool spawned = false;
  };
  SceneObject& o = SceneObject::create();
  o.addComponent<Tagged>("early", &journal);
  o.addComponent<Spawner>(&journal);
  h.app->step();
  // The component added during this frame's update gets neither start nor update in it.
  EXPECT_THAT(journal, ElementsAre("early:start", "early:update"));
  journal.clear();
  h.app->step();
  // The pending start runs ahead of all updates of the frame, so late:start stands before
  // early:update even though that component is older.
  EXPECT_THAT(journal, ElementsAre("late:start", "early:update", "late:update"));

  // A disabled component is neither started nor updated until enabled.
  journal.clear();
  auto& sleeper = SceneObject::create().addComponent<Tagged>("sleeper", &journal);
  // addComponent does not call start itself, so disabling the component before the next step is
  // early enough to hold start back.
  sleeper.setEnabled(false);
  h.app->step();
  EXPECT_THAT(journal, ElementsAre("early:update", "late:update"));
}

TEST_F(SceneObjectTest, DestroyKillsHandlesAtOnceAndFreesAtTheEndOfTheFrame) {
  SceneObject& parent = SceneObject::create("Parent");
  SceneObject& child = SceneObject::create("Child", &parent);
  child.addComponent<Tagged>("child", &journal);
  Ref<SceneObject> parentRef = parent.ref();
  // A handle to a component of the child, to show that destroying the parent ends the handles of
  // everything below it.
  Ref<Tagged> childTag = child.getComponent<Tagged>();
  h.app->step();
  journal.clear();

  // Destroying from inside another component's update is safe; the target is not updated again.
  struct Killer : Component {
    Ref<SceneObject> target;
    explicit Killer(Ref<SceneObject> t) : target(t) {}
    void update() override {
      // Killer goes on updating in later frames, so it must check the handle before using it.
      if (target.alive())
        target->destroy();
    }
  };
  SceneObject::create("Killer").addComponent<Killer>(parentRef);
  h.app->step();  // Killer starts and destroys in this frame
  EXPECT_FALSE(parentRef.alive());
  EXPECT_FALSE(childTag.alive());
  EXPECT_EQ(childTag.get(), nullptr);
  // The child was created before Killer, so it still gets this frame's update; its onDestroy
  // follows once the frame ends.
  EXPECT_THAT(journal, ElementsAre("child:update", "child:onDestroy"));
  EXPECT_EQ(h.app->scenes().activeScene().findRoot("Parent"), nullptr);
}

TEST_F(SceneObjectTest, AParentThatWouldMakeACycleIsRefusedWithALogLine) {
  SceneObject& root = SceneObject::create("Root");
  SceneObject& child = SceneObject::create("Child", &root);
  SceneObject& grandchild = SceneObject::create("Grandchild", &child);
  child.setLocalPosition({1, 2, 3});
  // Three ways to close a loop: under itself, under its child and under its grandchild.
  for (SceneObject* parent : {&root, &child, &grandchild}) {
    // A new capture for each case, so the count of one belongs to this attempt alone.
    LogCapture capture;
    root.setParent(parent);
    EXPECT_EQ(capture.count("\"Root\" cannot become a child of \"" + parent->name() + "\""), 1)
        << parent->name();
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_EQ(child.childCount(), 1);
    EXPECT_EQ(h.app->scenes().activeScene().roots().size(), 1u);
    // Unchanged links, counts and positions show that the refusal comes before anything is
    // altered, and not as a repair afterwards.
    EXPECT_EQ(child.localPosition(), (Vec3{1, 2, 3}));
  }
  LogCapture capture;
  // The same rule holds for an object that already has a parent, not just for a root.
  child.setParent(&grandchild);
  EXPECT_TRUE(capture.contains("\"Child\" cannot become a child of \"Grandchild\""));
  EXPECT_EQ(grandchild.parent(), &child);
}

TEST_F(SceneObjectTest, DelayedDestroyUsesScaledSeconds) {
  h.backend->setFrameLength(0.1);
  SceneObject& o = SceneObject::create("Later");
  Ref<SceneObject> ref = o.ref();
  o.destroy(0.5);
  // The delay is reached in the fifth frame of 0.1 s, so the handle is checked on both sides of
  // that frame.
  h.app->runFrames(4);  // 0.4 s
  EXPECT_TRUE(ref.alive());
  h.app->runFrames(1);  // 0.5 s
  EXPECT_FALSE(ref.alive());
}

TEST_F(SceneObjectTest, ObjectTemplatesBuildUnderTheirParent) {
  // The builder is given the parent and has to create the object under it; the object it returns
  // is what instantiate hands back.
  h.app->templates().registerTemplate("Prefabs/Dot", [](SceneObject* parent) -> SceneObject& {
    SceneObject& dot = SceneObject::create("Dot", parent);
    dot.addComponent<Tagged>("dot");
    return dot;
  });
  SceneObject& root = SceneObject::create("Root");
  SceneObject* dot = instantiate("Prefabs/Dot", &root);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->parent(), &root);
  EXPECT_NE(dot->getComponent<Tagged>(), nullptr);
  // Opened before the call, since it collects only what is logged while it exists. An unknown name
  // gives null and a log line that names it.
  LogCapture capture;
  EXPECT_EQ(instantiate("Prefabs/Missing"), nullptr);
  EXPECT_TRUE(capture.contains("Prefabs/Missing"));
}

}  // namespace
}  // namespace engine
