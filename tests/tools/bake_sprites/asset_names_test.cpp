// The generated constants name real entries of the manifest, and the sound effects, once the
// composer has made them, are where the constants say.
#include <gtest/gtest.h>

#include <game_asset_names.h>

#include "tests/tools/bake_sprites/asset_tree.h"

namespace {

namespace names = game::asset_names;
using asset_tree::manifest;

// Holds the generated name constants against the manifest and, where audio exists, the manifest
// against files on disk. Each Named row pairs a constant with a path of keys; the first test walks
// down that path and looks the constant up as a key. The sound test also needs the asset root from
// the environment, because root() throws without it.
struct Named {
  const char* value;
  std::vector<std::string> where;  // path of the manifest object that must hold it as a key
};

TEST(tools_bake_sprites_Names, ConstantsNameEntriesOfTheManifest) {
  const std::vector<Named> table = {
      {names::sprites::BLUE_BUTTON, {"sprites"}},
      {names::sprites::BIGHEART_EMPTY, {"sprites"}},
      {names::sprites::PROGRESS_KNOB, {"sprites"}},
      {names::sprites::NO_GYROSCOPE_TIP, {"sprites"}},
      {names::atlases::SCROLL_ELEMENTS, {"atlases"}},
      {names::atlases::BACKGROUND_STARS_SPRITES, {"deviceAtlases"}},
      {names::scroll_elements::KICK_GLOW, {"atlases", "scrollElements"}},
      {names::player_v2::N1X1, {"atlases", "playerV2"}},
      {names::player_v2::PLAYER_BULLSEYE, {"atlases", "playerV2"}},
  };
  for (const Named& n : table) {
    // A pointer, since it moves one level down for each key. at() throws on a missing key, so a
    // wrong path fails the test.
    const nlohmann::json* at = &manifest();
    for (const std::string& key : n.where)
      at = &at->at(key);
    EXPECT_TRUE(at->contains(n.value)) << n.value;
  }
  // The manifest key has a suffix that the constant lacks, so it is added before the lookup; the
  // gradient below needs the same.
  EXPECT_TRUE(manifest()
                  .at("rootSprites")
                  .contains(std::string(names::root_sprites::QUILLMERE_LOGO) + "@3x"));
  EXPECT_TRUE(manifest()
                  .at("deviceAtlases")
                  .at("gradientSprites")
                  .contains(std::string(names::gradients::BOTTOM_GRADIENT_NAME) + "-{class}"));
}

TEST(tools_bake_sprites_Names, TextConstantsAreTheEnglishKeys) {
  EXPECT_EQ(manifest().at("texts").at("UNLOCK_SONG_FOR_DIAMONDS"),
            names::texts::UNLOCK_SONG_FOR_DIAMONDS);
  EXPECT_EQ(manifest().at("texts").at("LETS_GO"), names::texts::LETS_GO);
  EXPECT_EQ(manifest().at("fonts").at("ICONS").at("path"), names::fonts::ICONS);
  // The manifest stores code points as hexadecimal text, so "1F" would be read as 31.
  EXPECT_EQ(std::stoi(manifest().at("iconCodePoints").at("LOCK").get<std::string>(), nullptr, 16),
            static_cast<int>(names::icons::LOCK));
}

TEST(assets_Sounds, EveryEffectIsInTheTreeOnceEffectsAreMade) {
  if (!std::filesystem::is_directory(asset_tree::root() / "Audio")) {
    GTEST_SKIP() << "no Audio/ in the asset tree yet";
  }
  for (const auto& [id, path] : manifest().at("sounds").items()) {
    // Manifest paths leave out the extension; either of the two formats is enough.
    const std::filesystem::path base = asset_tree::root() / path.get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(base.string() + ".ogg") ||
                std::filesystem::exists(base.string() + ".wav"))
        << id << " " << path;
  }
}

}  // namespace
