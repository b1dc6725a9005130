// GameScene: the visual root of a game or a tutorial. setup() makes the player figure and the
// animated background, animateIn() plays the three-second intro, and the judge and controller
// drive the background's scroll speed, the rainbow of the last section, the song's title and
// the white fade at the end. Scene wiring is set by the scene's builder.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/visual/background_grid.h"
#include "game/visual/player_node.h"

namespace game {

class GameScene final : public engine::Component {
 public:
  // Scene wiring.
  engine::Ref<BackgroundGrid> bkgGrid;
  engine::Ref<engine::SceneObject> mainCamera;  ///< the player figure goes under it
  engine::Ref<engine::SceneObject> mainCanvas;
  engine::Ref<engine::ui::Image> whitePanel;  ///< full-screen, hidden until fadeToWhite()
  engine::Ref<engine::SceneObject> motionControlResults;  ///< the judgement words (the judge's)
  engine::Ref<engine::ui::Text> songTitle;
  engine::Ref<engine::ui::Text> songArtist;

  /// Read at set-up: the device keeps the background still.
  bool shouldUseStaticBackground = false;
  /// The player figure, from setup() on.
  std::unique_ptr<PlayerNode> player;
  /// World units the background scrolls down each frame.
  float backgroundScrollOffset = 0;
  static constexpr float slowBackgroundScrollDivider = 600;
  static constexpr float fastBackgroundScrollDivider = 150;

  /// Makes the player figure (at the stored player level) and, unless the background is still,
  /// the background at alpha 0. Once per scene, before animateIn().
  void setup();
  /// The intro: background fades and zooms in from 0 s, `closure` at 0.5 s (the ramp and the
  /// hearts), the player figure from 1.5 s, the background's breathing from 3 s.
  void animateIn(std::function<void()> closure);
  /// The title and artist labels show the song's, in capitals.
  void showSongInfo(std::string_view songName, std::string_view songAuthor);
  /// One frame of background scroll; the judge calls it every frame.
  void updateBackgroundScroll();
  /// The background scrolls four times faster by the end of `seconds` (an upward move).
  void speedUpBackgroundScrollAnimated(float seconds);
  /// And back to its slow speed over `seconds`.
  void slowDownBackgroundScrollAnimated(float seconds);
  void enterRainbowMode();
  /// The white panel comes on top of the canvas and fades in over `seconds`.
  void fadeToWhite(float seconds);

 private:
  engine::Routine intro(std::function<void()> closure);
  void animateScrollDivider(float from, float to, float seconds);
  BackgroundGrid* animatedGrid() const;

  int longScreenDimension_ = 0;
};

}  // namespace game
