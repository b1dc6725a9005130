// Both locale files hold every text the game looks up, translations keep their placeholders
// and markup, and the catalogue's tutorial titles and pictures are among the known names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "tests/tools/bake_sprites/asset_tree.h"

namespace {

using asset_tree::manifest;
using asset_tree::root;
using nlohmann::json;

// Checks the two locale files against the manifest, whose texts serve directly as the lookup keys.
// The parameterised tests run once per locale and compare keys in both directions, then the shape
// and markup of the values. Two more tests look for French texts left untranslated and match the
// song catalogue's tutorials with the manifest. A value is either one string or an object of count
// forms, and both are flattened to a list of strings before checking.
json locale(const std::string& id) {
  const std::string path = manifest().at("locales").at(id);
  return asset_tree::readJson(root() / (path + ".json"));
}

// Collects the values of each group, not their ids. A text used under several ids is repeated,
// which does not matter to the membership checks.
std::vector<std::string> lookedUpKeys() {
  std::vector<std::string> keys;
  for (const char* group : {"texts", "sceneTexts"}) {
    for (const auto& [id, text] : manifest().at(group).items())
      keys.push_back(text);
  }
  for (const auto& [id, text] : manifest().at("catalogueTexts").at("tutorialFullNames").items()) {
    keys.push_back(text);
  }
  return keys;
}

// Placeholders and rich-text tags, counted: a translation must carry the same ones.
std::map<std::string, int> markup(const std::string& text) {
  // The colour's hex digits are part of the token, so a translation that changes a colour fails as
  // well. "<b>{0}</b> {0}" counts {0} twice and each bold tag once.
  static const std::regex token(R"(\{[0-9]+\}|</?b>|<color=#[0-9a-fA-F]{6}>|</color>)");
  std::map<std::string, int> counts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
       it != std::sregex_iterator(); ++it) {
    ++counts[it->str()];
  }
  return counts;
}

// A string gives one form; an object gives those of its three forms that are strings, in the order
// zero, one, other. Anything else gives an empty list.
std::vector<std::string> forms(const json& value) {
  if (value.is_string())
    return {value.get<std::string>()};
  std::vector<std::string> out;
  for (const char* form : {"zero", "one", "other"}) {
    if (value.contains(form) && value.at(form).is_string())
      out.push_back(value.at(form));
  }
  return out;
}

class LocaleFile : public testing::TestWithParam<std::string> {};

TEST_P(LocaleFile, FileIsAnObjectOfTextsOrCountForms) {
  const json file = locale(GetParam());
  ASSERT_TRUE(file.is_object()) << GetParam() << " is missing or not a JSON object";
  for (const auto& [key, value] : file.items()) {
    // Three forms means that none is absent or of the wrong type.
    EXPECT_TRUE(value.is_string() || forms(value).size() == 3) << key;
    for (const std::string& text : forms(value))
      EXPECT_FALSE(text.empty()) << key;
  }
}

TEST_P(LocaleFile, EveryTextTheGameLooksUpIsTranslated) {
  const json file = locale(GetParam());
  ASSERT_TRUE(file.is_object());
  for (const std::string& key : lookedUpKeys())
    EXPECT_TRUE(file.contains(key)) << key;
}

TEST_P(LocaleFile, HoldsNoTextTheManifestDoesNotName) {
  const json file = locale(GetParam());
  ASSERT_TRUE(file.is_object());
  const std::vector<std::string> keys = lookedUpKeys();
  for (const auto& [key, value] : file.items()) {
    // With the previous test this makes the file's keys and the manifest's texts the same set, so
    // a text dropped from the manifest must leave both locales.
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  }
}

TEST_P(LocaleFile, TranslationsKeepPlaceholdersAndMarkup) {
  const json file = locale(GetParam());
  ASSERT_TRUE(file.is_object());
  for (const auto& [key, value] : file.items()) {
    // Each count form is compared with the key on its own, so a key holding {0} needs {0} even in
    // its zero form.
    for (const std::string& text : forms(value))
      EXPECT_EQ(markup(text), markup(key)) << key << " -> " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(assets_Locales, LocaleFile, testing::Values("EN_US", "FR_FR"));

TEST(assets_LocalesFrench, EveryTextDiffersFromTheEnglishButNames) {
  // Words that are the same in both languages.
  const std::set<std::string> same = {"MENU", "VIBRATION"};
  const json fr = locale("FR_FR");
  ASSERT_TRUE(fr.is_object());
  for (const auto& [key, value] : fr.items()) {
    if (same.contains(key))
      continue;
    // For a counted text the first form stands for the whole entry.
    EXPECT_NE(forms(value).front(), key) << "untranslated: " << key;
  }
}

TEST(assets_Catalogue, TutorialTitlesAndPicturesAreKnownNames) {
  const json config = asset_tree::readJson(root() / "Songs" / "SongsConfig.json");
  if (config.is_discarded())
    GTEST_SKIP() << "no catalogue in the asset tree yet";
  const json& names = manifest().at("catalogueTexts");
  const std::vector<std::string> keys = lookedUpKeys();
  for (const auto& tier : config.at("songTiers")) {
    // A tier without a tutorial has nothing to match.
    const std::string tutorial = tier.value("tutorialId", "");
    if (tutorial.empty())
      continue;
    SCOPED_TRACE(tutorial);
    // The two defaults differ on purpose: a name absent from both the tier and the manifest
    // compares "" with "?" and fails instead of passing as equal.
    EXPECT_EQ(tier.value("tutorialFullName", ""),
              names.at("tutorialFullNames").value(tutorial, "?"));
    EXPECT_EQ(tier.value("tutorialMotionControl", ""),
              names.at("tutorialMotionControls").value(tutorial, "?"));
    EXPECT_TRUE(
        manifest().at("sprites").contains("small" + tier.value("tutorialMotionControl", "")));
  }
}

}  // namespace
