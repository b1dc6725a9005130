/*
 * Builds a scene in code that lists songs and tutorials as tappable rows. buildDevMenu() sets up
 * the camera, canvas and title, loads the song catalogue, then creates the scrolling list and
 * fills it, songs under a header for each tier and tutorials last. Each row's action holds its own
 * copy of the id and passes it to DevMenu when tapped.
 */
#include "game/scenes/dev_menu_scene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/foundation/colors.h"
#include "game/foundation/ui_colors.h"
#include "game/menus/dev_menu.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/songs/song_data.h"
#include "game/songs/song_tier.h"
#include "game/songs/songs.h"
#include "game_asset_names.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::Text;

// Canvas units of the 2160 × 3840 reference.
constexpr float TITLE_TOP = 160;
// The title spans 160 to 360 units from the top edge, so the list starts 120 units below it.
constexpr float LIST_TOP = 480;
constexpr float LIST_BOTTOM = 120;
constexpr float SIDE_MARGIN = 120;
constexpr float HEADER_HEIGHT = 220;
constexpr float ROW_HEIGHT = 300;
constexpr float ROW_SPACING = 24;
constexpr float TEXT_INSET = 80;
constexpr engine::Color ROW_COLOR{1, 1, 1, 0.08f};
constexpr engine::Color ARTIST_COLOR{1, 1, 1, 0.6f};

// The anchors choose the band of the parent that the label fills. Colour and text are left to the
// caller.
Text& text(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, const char* font,
           float size) {
  SceneObject& object = SceneObject::create(name, &parent);
  auto& rect = RectTransform::of(object);
  rect.setAnchors(anchorMin, anchorMax);
  // The callers' anchors stretch across the parent, so this is a difference from its width: in a
  // row 1920 wide the label gets 1760, 80 less on each side.
  rect.setSizeDelta({-2 * TEXT_INSET, 0});
  auto& label = object.addComponent<Text>();
  label.setFont(font);
  label.setFontSize(size);
  label.setAlignment(Text::Alignment::MIDDLE_LEFT);
  label.setHorizontalOverflow(Text::HorizontalOverflow::OVERFLOW);
  label.setRaycastTarget(false);
  return label;
}

SceneObject& listEntry(SceneObject& list, const std::string& name, float height) {
  SceneObject& object = SceneObject::create(name, &list);
  // The width stays 0 here because the list's layout group controls it; the height is the entry's
  // own.
  RectTransform::of(object).setSizeDelta({0, height});
  return object;
}

void header(SceneObject& list, const std::string& title) {
  SceneObject& object = listEntry(list, "Header " + title, HEADER_HEIGHT);
  Text& label = text(object, "Title", {0, 0}, {1, 1}, asset_names::fonts::TEXT_BOLD, 80);
  label.setText(title);
  label.setColor(UIColors::blue);
}

// One tappable row: `title` above `subtitle`; the row object is named `name` (tests find it).
void row(SceneObject& list, const std::string& name, const std::string& title,
         const std::string& subtitle, std::function<void()> action) {
  SceneObject& object = listEntry(list, name, ROW_HEIGHT);
  // Both labels ignore touches, so this faint image is the row's touch surface as well as its
  // background.
  object.addComponent<engine::ui::Image>().setColor(ROW_COLOR);
  auto& button = object.addComponent<engine::ui::Button>();
  button.onClick.addListener(object, std::move(action));
  // The title takes the upper half of the row and the subtitle the lower, 150 units each.
  text(object, "Title", {0, 0.5f}, {1, 1}, asset_names::fonts::TEXT_BOLD, 88).setText(title);
  Text& second = text(object, "Subtitle", {0, 0}, {1, 0.5f}, asset_names::fonts::TEXT, 66);
  second.setText(subtitle);
  second.setColor(ARTIST_COLOR);
}

void fillSongs(SceneObject& list) {
  for (int t = 0; t < Songs::getTierCount(); ++t) {
    const SongTier* tier = Songs::getTierAt(t);
    std::string title = tier->id;
    // Only the displayed copy changes: an id such as "a_b" reads "a b" in the header.
    std::replace(title.begin(), title.end(), '_', ' ');
    header(list, title);
    for (const std::string& id : tier->songIds) {
      const SongData* song = Songs::getSongDataBySongId(id);
      // An id without song data still gets a row, titled with the id itself and with an empty
      // artist. The action captures the id by value because it runs long after this loop has
      // ended.
      row(list, id, song ? song->songName : id, song ? song->artist : "",
          [id] { DevMenu::playSong(id); });
    }
  }
}

void fillTutorials(SceneObject& list) {
  header(list, "TUTORIALS");
  for (std::string_view idView : DevMenu::TUTORIAL_IDS) {
    const std::string id(idView);
    const SongTier* tier = Songs::getTierWithId(Songs::getTierIdForTutorialId(id));
    // The id stands in when no tier is found or the tier has no full name.
    const std::string name = tier && !tier->tutorialFullName.empty() ? tier->tutorialFullName : id;
    row(list, id, name, id, [id] { DevMenu::playTutorial(id); });
  }
}

// Two nested objects: the outer view clips and scrolls, and the inner content, which is returned,
// receives the rows.
SceneObject& buildList(SceneObject& canvas) {
  SceneObject& view = SceneObject::create("List", &canvas);
  auto& viewRect = RectTransform::of(view);
  viewRect.setAnchors({0, 0}, {1, 1});
  viewRect.setPivot({0.5f, 1});
  // Stretched over the canvas, less 600 units of height. With the pivot at the top and the offset
  // of -480, a canvas 3840 high gives a view of 3240 and leaves 120 free at the bottom.
  viewRect.setSizeDelta({-2 * SIDE_MARGIN, -(LIST_TOP + LIST_BOTTOM)});
  viewRect.setAnchoredPosition({0, -LIST_TOP});
  view.addComponent<engine::ui::RectMask>();
  // The viewport takes the drags that fall between rows.
  view.addComponent<engine::ui::Image>().setColor({0, 0, 0, 0});
  auto& scroll = view.addComponent<engine::ui::ScrollRect>();
  SceneObject& content = SceneObject::create("Content", &view);
  auto& contentRect = RectTransform::of(content);
  // Anchors and pivot sit on the view's top edge, so added height extends downwards.
  contentRect.setAnchors({0, 1}, {1, 1});
  contentRect.setPivot({0.5f, 1});
  contentRect.setSizeDelta({0, 0});
  contentRect.setAnchoredPosition({0, 0});
  auto& layout = content.addComponent<engine::ui::VerticalLayoutGroup>();
  layout.controlChildWidth = true;
  layout.spacing = ROW_SPACING;
  scroll.setContent(&contentRect);
  return content;
}

void buildDevMenu() {
  SceneObject& cameraObject = SceneObject::create("Main Camera");
  cameraObject.setLocalPosition({0, 0, -10});
  cameraObject.addComponent<engine::Camera>().setBackgroundColor(Colors::sceneBackground());
  SceneObject& canvas = SceneObject::create("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  Text& title = text(canvas, "MenuTitle", {0, 1}, {1, 1}, asset_names::fonts::TEXT_BOLD, 110);
  auto& titleRect = RectTransform::of(title.object());
  titleRect.setPivot({0.5f, 1});
  // Replaces the size that text() set: both anchors lie on the top edge, so a height of 0 there
  // would leave the title no height at all.
  titleRect.setSizeDelta({-2 * SIDE_MARGIN, 200});
  titleRect.setAnchoredPosition({0, -TITLE_TOP});
  title.setAlignment(Text::Alignment::MIDDLE_CENTER);
  title.setText("DEVELOPMENT MENU");

  // Has to finish before the fill functions, which read the tiers and songs at once.
  Songs::initializeSynchronously();
  SceneObject& list = buildList(canvas);
  fillSongs(list);
  fillTutorials(list);
  createSceneFade(canvas);
}

}  // namespace

// Only the builder is handed over; nothing is built in this call.
void registerDevMenuScene(engine::SceneManager& scenes) {
  scenes.registerScene(scene_names::MAIN_MENU, buildDevMenu);
}

}  // namespace game
