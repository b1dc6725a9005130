// The exit, retry and back-to-menu buttons: each press logs its line, plays its sound, fades the
// scene out and changes scene after its own wait; a second press during that wait does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui.h"
#include "game/foundation/audio_node_library.h"
#include "game/gameplay/constants.h"
#include "game/menus/back_to_menu_button.h"
#include "game/menus/exit_button.h"
#include "game/menus/retry_button.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "tests/game/menus/flow_world.h"

namespace game {
namespace {

using engine::SceneObject;
namespace names = scene_names;

// The scene that holds the button under test; the fixture registers it with build() as its
// builder.
constexpr char BUTTON_SCENE[] = "ButtonScene";

// One row per button, holding what a press must cause. `add` returns the common base type, so the
// fixture can wire the animator without knowing which button it has.
struct ButtonCase {
  const char* name;
  // Adds the component to the button's object and wires its fields.
  std::function<SceneChangeButton&(SceneObject&, engine::ui::Image&)> add;
  const char* line;
  SoundEffectId sound;
  double delay;
  const char* target;
  bool backFromLevel;
  const char* face;  // the picture the button puts on its image ("" keeps the scene's)
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
  *out << c.name;
}

// For buttons that have a `button` image field. The field is set right after the component is
// added, before a frame has run, so the button finds its image when it puts its picture on.
template <class B>
SceneChangeButton& withFace(SceneObject& object, engine::ui::Image& image) {
  B& button = object.addComponent<B>();
  button.button = &image;
  return button;
}

// This button is given no image, so the scene's image keeps its missing sprite and its row expects
// "".
SceneChangeButton& backToMenu(SceneObject& object, engine::ui::Image&) {
  return object.addComponent<BackToMenuButton>();
}

const ButtonCase CASES[] = {
    {"exit", withFace<ExitButton>, "Exit Button Action", SoundEffectId::BACK, ExitButton::DELAY,
     names::MAIN_MENU, true, "backButton"},
    {"backToMenu", backToMenu, "Back To Menu Button Action", SoundEffectId::BACK,
     BackToMenuButton::DELAY, names::MAIN_MENU, true, ""},
    {"retry", withFace<RetryButton>, "Retry Button Action", SoundEffectId::CLICK_CONFIRM,
     RetryButton::DELAY, names::LOADING_SCENE, false, "blueButton"},
};

class SceneButtonTest : public ::testing::TestWithParam<ButtonCase> {
 protected:
  // The order matters: the target scenes and the builder must be registered before open() runs the
  // builder. The song is set here so that a test can show that a press leaves it alone.
  SceneButtonTest() {
    flow.standIn(names::MAIN_MENU);
    flow.standIn(names::LOADING_SCENE);
    flow.scenes().registerScene(BUTTON_SCENE, [this] { build(); });
    CurrentLevel::songId = "BackBeat";
    EXPECT_TRUE(flow.open(BUTTON_SCENE, 2));
  }

  // Runs when the scene opens and fills the pointers below. They point into this scene, so the
  // tests use them only before the target scene takes over.
  void build() {
    SceneObject& canvas = SceneObject::create("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    SceneObject& object = SceneObject::create("Button", &canvas);
    engine::ui::Image& image = object.addComponent<engine::ui::Image>();
    clicks = &object.addComponent<engine::ui::Button>();
    animator = &createSceneFade(canvas);
    component = &GetParam().add(object, image);
    component->animator = animator;
    face = &image;
  }

  void press() { clicks->onClick.invoke(); }

  // The sounds playing, by clip name.
  std::vector<std::string> sounds() {
    // A source without a clip is listed as "(none)", so it still counts in the size that the tests
    // compare.
    std::vector<std::string> out;
    for (auto* source : flow.scenes().findObjectsOfType<engine::AudioSource>())
      out.push_back(source->clip() ? source->clip()->name() : "(none)");
    return out;
  }

  FlowWorld flow;
  engine::ui::Button* clicks = nullptr;
  engine::ui::Animator* animator = nullptr;
  engine::ui::Image* face = nullptr;
  SceneChangeButton* component = nullptr;
};

TEST_P(SceneButtonTest, PressFadesOutAndChangesSceneAfterItsWait) {
  const ButtonCase& c = GetParam();
  EXPECT_EQ(face->sprite() ? face->sprite()->name : "", c.face);
  // Read on the engine's clock with no frame between it and the press, so it is the exact moment
  // of the press.
  const double pressedAt = engine::time().time();
  press();
  EXPECT_EQ(flow.world.log().count(c.line), 1);
  const std::vector<std::string> playing = sounds();
  ASSERT_EQ(playing.size(), 1u);
  // The clip's name only has to contain the name from the sound table, so anything around it, such
  // as a folder, does not matter.
  EXPECT_NE(playing[0].find(AudioNodeLibrary::idToSoundInfo.at(c.sound).Item1()), std::string::npos)
      << playing[0];
  // The press only asks for the fade; the animator needs a frame before its current clip can be
  // read.
  flow.world.app().step();
  EXPECT_EQ(animator->currentClip(), scene_fade::FADE_OUT);

  ASSERT_TRUE(flow.runUntilActive(c.target, 120));
  const double waited = flow.builtAt[c.target] - pressedAt;
  EXPECT_GE(waited, c.delay);
  // A wait can only end on a frame, so it may run over by up to one; the extra half frame leaves
  // room for rounding. At 60 frames a second the whole allowance is 25 ms.
  EXPECT_LT(waited, c.delay + flow.world.backend().frameLength() * 1.5);
  // The flag compares as 1 or 0. For retry the expected 0 is also the default, so a preference
  // that was never written passes too.
  EXPECT_EQ(engine::prefs().getInt(Constants::SETTINGS_BACK_FROM_LEVEL, 0), c.backFromLevel);
  EXPECT_EQ(CurrentLevel::songId, "BackBeat");
}

TEST_P(SceneButtonTest, SecondPressDuringTheWaitDoesNothing) {
  const ButtonCase& c = GetParam();
  press();
  flow.world.app().runFrames(10);
  // A restarted fade would begin again near zero, so after one more step its time would be below
  // this value instead of above it.
  const float fadeTime = animator->clipTime();
  const std::size_t soundsBefore = sounds().size();
  press();
  // No frame runs between the two counts, so the first sound cannot end in between and hide a
  // second one.
  EXPECT_EQ(sounds().size(), soundsBefore);
  flow.world.app().step();
  EXPECT_GT(animator->clipTime(), fadeTime);  // the fade was not started again
  EXPECT_EQ(flow.world.log().count(c.line), 1);
  ASSERT_TRUE(flow.runUntilActive(c.target, 120));
  // Time for a second scene change to arrive, if the second press had started one; the target
  // would then have been built twice.
  flow.world.app().runFrames(60);
  EXPECT_EQ(flow.builds[c.target], 1);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Buttons, SceneButtonTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
