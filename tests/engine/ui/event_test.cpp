// Event listeners: owned ones die with their owner; changes made while raising wait a raise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "engine/ui/event.h"

namespace engine::ui {
namespace {

using ::testing::ElementsAre;

class EventTest : public ::testing::Test {
 protected:
  // Declared before the event and so destroyed after it: the listeners go while the app still
  // exists.
  HeadlessApp h = makeHeadlessApp();
  Event<int> event;
  std::vector<std::string> calls;
};

TEST_F(EventTest, AListenerWhoseOwnerIsDestroyedIsNeitherCalledNorKept) {
  SceneObject& panel = SceneObject::create("Panel");
  SceneObject& row = SceneObject::create("Row");
  event.addListener(panel, [this](int v) { calls.push_back("panel " + std::to_string(v)); });
  event.addListener(row, [this](int v) { calls.push_back("row " + std::to_string(v)); });
  event.addListener([this](int v) { calls.push_back("ui " + std::to_string(v)); });
  event.invoke(1);
  panel.destroy();
  h.app->step();  // freed: a call now would touch a dead object
  event.invoke(2);
  EXPECT_THAT(calls, ElementsAre("panel 1", "row 1", "ui 1", "row 2", "ui 2"));
  // The row's listener and the one without an owner remain; the panel's was dropped, not just
  // skipped.
  EXPECT_EQ(event.listenerCount(), 2);
}

TEST_F(EventTest, AnOwnerDestroyedByAnEarlierListenerIsSkippedInTheSameRaise) {
  SceneObject& dialog = SceneObject::create("Dialog");
  // No frame runs between destroy() and the next listener, so the skip has to work before the
  // object is freed.
  event.addListener([&](int) { dialog.destroy(); });
  event.addListener(dialog, [this](int) { calls.push_back("dialog"); });
  event.invoke(0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, ListenersAddedOrRemovedWhileRaisingCountFromTheNextRaise) {
  int removable = 0;
  SceneObject& owner = SceneObject::create("Owner");
  // removable is captured by reference because its id is assigned only below, after this listener
  // is added. The check for 1 keeps the second raise from adding another listener.
  event.addListener(owner, [&](int v) {
    calls.push_back("first " + std::to_string(v));
    if (v == 1) {
      event.addListener(owner, [this](int w) { calls.push_back("added " + std::to_string(w)); });
      event.removeListener(removable);
    }
  });
  removable = event.addListener([this](int v) { calls.push_back("removed " + std::to_string(v)); });
  event.invoke(1);
  event.invoke(2);
  // The removed listener still runs in raise 1 although it was taken out before its turn, and the
  // added one waits for raise 2.
  EXPECT_THAT(calls, ElementsAre("first 1", "removed 1", "first 2", "added 2"));
}

}  // namespace
}  // namespace engine::ui
