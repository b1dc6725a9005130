// Localisation: lookups with placeholders and count forms, the English default, rejected codes,
// malformed locale files, the locale choice at start-up and translated labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/services/services.h"
#include "engine/storage/assets.h"
#include "engine/storage/json_limits.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game/gameplay/constants.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The hearts entry is what lets a test tell the loaded English file from a key answering itself:
// with count 1 the file gives "One heart left", while the bare key would give "1 hearts left". The
// other two entries map to themselves, so their result alone proves nothing about loading.
constexpr const char* EN_US = R"({
  "NOT YET": "NOT YET",
  "Unlock this song for {0} Diamonds?": "Unlock this song for {0} Diamonds?",
  "{0} hearts left": {"zero": "No hearts left", "one": "One heart left", "other": "{0} hearts left"}
})";

// Entries are picked for the rule they exercise. "Play {0} in {1}" swaps the order, so filling
// must go by index and not by position; "{0}: {1} songs" puts its count second; "{0} stars" has no
// "zero" or "one"; "Braces" holds brace text that must come through untouched.
constexpr const char* FR_FR = R"({
  "NOT YET": "PAS ENCORE",
  "Unlock this song for {0} Diamonds?": "Débloquer ce morceau pour {0} diamants ?",
  "{0} hearts left": {"zero": "Plus de cœur", "one": "Un cœur restant", "other": "{0} cœurs restants"},
  "{0}: {1} songs": {"zero": "{0} : aucun morceau", "one": "{0} : un morceau", "other": "{0} : {1} morceaux"},
  "{0} stars": {"other": "{0} étoiles"},
  "Play {0} in {1}": "{1} : joue {0}",
  "Braces": "Accolades {} {x} {2} {"
})";

// A file for a code that is not supported: rejection must not depend on the file's absence.
constexpr const char* DE_DE = R"({"NOT YET": "NOCH NICHT"})";

// Gives each test its own asset tree with three locale files. The chosen locale and the asset root
// are process-wide, so a test must call setLocale itself, after its files are written, and may not
// count on what an earlier test left.
class I18nTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this the first lookup could be answered by the locale of an earlier test, and the
    // default-locale test would not start from an unset state.
    i18n::resetForTests();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The directory carries suite and test name, so two tests running in separate processes don't
    // overwrite each other's files.
    root = fs::temp_directory_path() / "flickbeat_i18n_test" /
           (std::string(info->test_suite_name()) + "." + info->name());
    // An aborted run never reaches TearDown, so leftovers are cleared before the files are
    // written.
    fs::remove_all(root);
    fs::create_directories(root / "Locales");
    writeLocale("en-US", EN_US);
    writeLocale("fr-FR", FR_FR);
    writeLocale("de-DE", DE_DE);
    engine::setAssetRoot(root);
  }
  void TearDown() override {
    i18n::resetForTests();
    fs::remove_all(root);
  }
  // Replaces the file if it exists. The temporary stream closes at the end of the statement, so
  // the content is on disk before a following setLocale reads it; binary mode keeps the bytes
  // exactly as given.
  void writeLocale(const std::string& code, const std::string& content) {
    std::ofstream(root / "Locales" / (code + ".json"), std::ios::binary) << content;
  }
  // Compares whole lines, where LogCapture::count is used with fragments. Tests use this one when
  // the exact wording matters, including the key or code at the end.
  static bool hasLine(const engine::LogCapture& log, const std::string& text) {
    for (const engine::LogLine& line : log.lines()) {
      if (line.text == text)
        return true;
    }
    return false;
  }
  fs::path root;
};

TEST_F(I18nTest, LookupsTranslateFillPlaceholdersAndPickCountForms) {
  struct Case {
    std::string key;
    i18n::Args args;
    std::string expected;
    bool missing;
  };
  // The count picks the form, while the placeholders are still filled by index. With {"7", "1"}
  // the count is 7, so "other" is taken and gives "7 : 1 morceaux", although the songs number 1. A
  // count of -1 is a whole number but matches neither "zero" nor "one".
  const std::vector<Case> cases{
      {"NOT YET", {}, "PAS ENCORE", false},
      {"Unlock this song for {0} Diamonds?",
       {i18n::number(150)},
       "Débloquer ce morceau pour 150 diamants ?",
       false},
      {"Play {0} in {1}", {"FirstFlick", "Tier 1"}, "Tier 1 : joue FirstFlick", false},
      {"{0} hearts left", {"0"}, "Plus de cœur", false},
      {"{0} hearts left", {"1"}, "Un cœur restant", false},
      {"{0} hearts left", {"2"}, "2 cœurs restants", false},
      {"{0} hearts left", {i18n::number(-1)}, "-1 cœurs restants", false},
      // Not whole numbers, so no count: "other".
      {"{0} hearts left", {"1.0"}, "1.0 cœurs restants", false},
      {"{0} hearts left", {" 1"}, " 1 cœurs restants", false},
      {"{0} hearts left", {"+1"}, "+1 cœurs restants", false},
      {"{0} hearts left", {}, "{0} cœurs restants", false},
      // The count is the first argument that is a number, wherever it stands.
      {"{0}: {1} songs", {"Tier 1", "1"}, "Tier 1 : un morceau", false},
      {"{0}: {1} songs", {"Tier 1", "0"}, "Tier 1 : aucun morceau", false},
      {"{0}: {1} songs", {"7", "1"}, "7 : 1 morceaux", false},
      // Without "zero" and "one" forms every count takes "other".
      {"{0} stars", {"0"}, "0 étoiles", false},
      {"{0} stars", {"1"}, "1 étoiles", false},
      {"Braces", {"a", "b"}, "Accolades {} {x} {2} {", false},
      // Missing keys answer themselves, filled the same way; arguments are not expanded again.
      {"Missing {0} here", {"{1}", "x"}, "Missing {1} here", true},
      {"{1} before {0}", {"a", "b"}, "b before a", true},
      {"{0} hearts", {"1"}, "1 hearts", true},
  };
  // Fatal on failure, since every case below expects the French table.
  ASSERT_TRUE(i18n::setLocale("fr-FR"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " with " + std::to_string(c.args.size()) + " arguments");
    // A fresh capture for each case keeps the count at 0 or 1 and independent of the cases before
    // it.
    engine::LogCapture log;
    EXPECT_EQ(i18n::__(c.key, c.args), c.expected);
    // Checked for found keys too: a successful lookup must not log, even when it is called with
    // too few arguments.
    EXPECT_EQ(log.count("Missing translation for:"), c.missing ? 1 : 0);
    if (c.missing) {
      EXPECT_TRUE(hasLine(log, "Missing translation for:" + c.key));
    }
  }
}

// No setLocale call is made here, so the lookup itself has to bring in the English file.
TEST_F(I18nTest, BeforeAnyLocaleIsSetLookupsUseEnglish) {
  engine::LogCapture log;
  EXPECT_EQ(i18n::locale(), "en-US");
  EXPECT_EQ(i18n::__("Unlock this song for {0} Diamonds?", {i18n::number(150)}),
            "Unlock this song for 150 Diamonds?");
  EXPECT_EQ(i18n::__("{0} hearts left", {"1"}), "One heart left");  // only in the English file
  EXPECT_EQ(i18n::__("{0} hearts left", {"3"}), "3 hearts left");
  EXPECT_EQ(log.count("Missing"), 0);
  // Load failures are reported with a line that begins this way, so zero means the English file
  // was read without complaint.
  EXPECT_EQ(log.count("Locale file"), 0);
}

TEST_F(I18nTest, UnsupportedCodesAreRejectedAndLeaveNoTranslations) {
  // Near misses of a supported code: the language alone, wrong case, a trailing space, and nothing
  // at all. The match is exact, with no trimming or case folding; the looser matching of system
  // languages happens in LocaleInitializer.
  for (const std::string code : {"de-DE", "fr", "fr-fr", "FR-FR", "en-US ", ""}) {
    SCOPED_TRACE("code \"" + code + "\"");
    // Set again in each round, so that the rejection below has French translations to drop.
    ASSERT_TRUE(i18n::setLocale("fr-FR"));
    engine::LogCapture log;
    EXPECT_FALSE(i18n::setLocale(code));
    EXPECT_TRUE(hasLine(log, "Missing: locale [" + code + "] not found in supported list"));
    // The rejected code is still reported as the current locale, so locale() alone doesn't tell
    // whether translations are loaded.
    EXPECT_EQ(i18n::locale(), code);
    // Neither the French translations remain nor do the English ones come back.
    EXPECT_EQ(i18n::__("NOT YET"), "NOT YET");
    // Filled from the key, with no count form. Had the English file come back, count 1 would give
    // "One heart left".
    EXPECT_EQ(i18n::__("{0} hearts left", {"1"}), "1 hearts left");
    EXPECT_EQ(log.count("Missing translation for:"), 2);
  }
}

TEST_F(I18nTest, AMissingOrMalformedFileLoadsNothingAndLookupsAnswerTheirKeys) {
  // An absent value stands for a deleted file. The array, the string and null are valid JSON but
  // not objects; the cut-off text and the one with trailing characters both contain a good entry,
  // which must not be salvaged.
  const std::vector<std::optional<std::string>> files{
      std::nullopt,     "",     "{\"NOT YET\": \"PAS ENCORE\"",          "[\"NOT YET\"]",
      "\"PAS ENCORE\"", "null", "{\"NOT YET\": \"PAS ENCORE\"} trailing"};
  for (const std::optional<std::string>& file : files) {
    SCOPED_TRACE(file.value_or("(no file)"));
    // The deletion case runs first; the later rounds create the file again.
    if (file)
      writeLocale("fr-FR", *file);
    else
      fs::remove(root / "Locales" / "fr-FR.json");
    engine::LogCapture log;
    EXPECT_FALSE(i18n::setLocale("fr-FR"));
    // The message names the asset path without its extension, the form in which assets are asked
    // for.
    EXPECT_EQ(log.count("Locale file \"Locales/fr-FR\""), 1);
    EXPECT_EQ(log.count("no translations loaded"), 1);
    EXPECT_EQ(i18n::__("NOT YET"), "NOT YET");
    // Placeholders are filled even with an empty table, so the player sees a readable English
    // sentence and not a raw "{0}".
    EXPECT_EQ(i18n::__("Unlock this song for {0} Diamonds?", {"150"}),
              "Unlock this song for 150 Diamonds?");
  }
}

TEST_F(I18nTest, LocaleFilesOverTheSizeOrDepthLimitLoadNothing) {
  // The surrounding object adds one level to these 65 arrays, which makes 66, above the limit of
  // 64.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  // Both texts are well-formed JSON objects with a usable "NOT YET", so nothing but the limit can
  // reject them. In the second the value alone is JSON_MAX_BYTES long, and the key and braces push
  // the file over.
  const std::vector<std::pair<std::string, std::string>> files{
      {R"({"NOT YET": "PAS ENCORE", "x": )" + deep + "}", "nesting deeper than 64"},
      {R"({"NOT YET": ")" + std::string(engine::JSON_MAX_BYTES, 'a') + R"("})", "larger than"},
  };
  for (const auto& [file, reason] : files) {
    SCOPED_TRACE(reason);
    writeLocale("fr-FR", file);
    engine::LogCapture log;
    EXPECT_FALSE(i18n::setLocale("fr-FR"));
    EXPECT_EQ(log.count(reason), 1);
    EXPECT_EQ(i18n::__("NOT YET"), "NOT YET");
  }
}

// A bad entry costs just itself, not the file. An entry with count forms is dropped whole if a
// known form is not a string, as "one": 1 here, or if "other" is absent, since "other" is the form
// every remaining count falls back to.
TEST_F(I18nTest, EntriesOfTheWrongShapeAreSkippedOneByOne) {
  writeLocale("fr-FR", R"({
    "NOT YET": "PAS ENCORE",
    "GOOD": 3,
    "TRUE": null,
    "ON": ["ACTIVÉE"],
    "{0} hearts left": {"zero": "Plus de cœur", "one": 1, "other": "{0} cœurs"},
    "{0} songs": {"zero": "aucun morceau", "one": "un morceau"},
    "{0} stars": {"other": "{0} étoiles", "few": 2}
  })");
  engine::LogCapture log;
  // Still a success, because the good entries were loaded.
  ASSERT_TRUE(i18n::setLocale("fr-FR"));
  for (const std::string skipped : {"GOOD", "TRUE", "ON", "{0} hearts left", "{0} songs"}) {
    EXPECT_EQ(log.count("the entry \"" + skipped + "\""), 1) << skipped;
  }
  // The total matters besides the five names: it shows that "{0} stars" was not reported for its
  // unknown "few" form.
  EXPECT_EQ(log.count("skipped"), 5);
  EXPECT_EQ(i18n::__("NOT YET"), "PAS ENCORE");
  EXPECT_EQ(i18n::__("{0} stars", {"2"}), "2 étoiles");  // unknown forms are ignored
  // Drops the load messages, so the count below covers the three lookups alone.
  log.clear();
  EXPECT_EQ(i18n::__("GOOD"), "GOOD");
  // "Plus de cœur" would appear here if the valid "zero" form had been kept from the rejected
  // entry.
  EXPECT_EQ(i18n::__("{0} hearts left", {"0"}), "0 hearts left");
  EXPECT_EQ(i18n::__("{0} songs", {"1"}), "1 songs");
  EXPECT_EQ(log.count("Missing translation for:"), 3);
}

TEST_F(I18nTest, LocaleInitializerChoosesTheOverrideElseTheSystemLanguage) {
  struct Case {
    std::string override;
    std::string language;
    std::string locale;
    std::string notYet;
  };
  // The system language is matched by its language part, in either case and with "-" or "_" after
  // it: "FR_be" gives French. The whole part must match, so "fry-NL" falls to English. An override
  // is passed on as it stands: "de-DE" becomes the locale although it is rejected, and the label
  // shows its key.
  const std::vector<Case> cases{
      {"", "fr-FR", "fr-FR", "PAS ENCORE"},   {"", "fr-CA", "fr-FR", "PAS ENCORE"},
      {"", "fr", "fr-FR", "PAS ENCORE"},      {"", "FR_be", "fr-FR", "PAS ENCORE"},
      {"", "en-US", "en-US", "NOT YET"},      {"", "de-DE", "en-US", "NOT YET"},
      {"", "fry-NL", "en-US", "NOT YET"},     {"", "", "en-US", "NOT YET"},
      {"en-US", "fr-FR", "en-US", "NOT YET"}, {"fr-FR", "en-US", "fr-FR", "PAS ENCORE"},
      {"de-DE", "fr-FR", "de-DE", "NOT YET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("override \"" + c.override + "\", system \"" + c.language + "\"");
    // SetUp runs once for the whole loop, so the locale of the previous case has to be cleared
    // here.
    i18n::resetForTests();
    engine::HeadlessApp h = engine::makeHeadlessApp();
    auto services = std::make_unique<engine::RecordingServices>();
    // The language is set before the services are moved away, and before the frame in which the
    // initializer reads it.
    services->info.language = c.language;
    engine::setServices(std::move(services));
    // An empty override means that no preference is stored, which is the state of a first start.
    if (!c.override.empty())
      engine::prefs().setString(Constants::SETTINGS_OVERRIDE_I18N, c.override);
    // Created ahead of the label, so that the locale is chosen before the label looks up its text
    // in the same frame.
    engine::SceneObject::create("Locale").addComponent<LocaleInitializer>();
    engine::SceneObject& label = engine::SceneObject::create("Label");
    auto& text = label.addComponent<engine::ui::Text>();
    label.addComponent<i18nText>().id = "NOT YET";

    // Opened after the components are added and still sees the locale line: the choice is made
    // during the step, not when the component is attached.
    engine::LogCapture log;
    h.app->step();
    EXPECT_EQ(i18n::locale(), c.locale);
    EXPECT_TRUE(hasLine(log, "****** LOCALE SET TO: " + c.locale + " *******"));
    EXPECT_EQ(text.text(), c.notYet);
    EXPECT_EQ(log.count("not found in supported list"), c.locale == "de-DE" ? 1 : 0);
  }
}

// A label looks up its text once, when it starts, and doesn't follow later locale changes. Labels
// that must be translated therefore have to start after the locale is set.
TEST_F(I18nTest, LabelsKeepTheTextOfTheLocaleActiveWhenTheyStarted) {
  engine::HeadlessApp h = engine::makeHeadlessApp();
  auto services = std::make_unique<engine::RecordingServices>();
  services->info.language = "fr-FR";
  engine::setServices(std::move(services));
  auto makeLabel = [](const std::string& id) -> engine::ui::Text& {
    engine::SceneObject& object = engine::SceneObject::create("Label");
    auto& text = object.addComponent<engine::ui::Text>();
    // A text that no lookup yields, so a label that was never translated would show.
    text.setText("placeholder");
    object.addComponent<i18nText>().id = id;
    return text;
  };
  engine::ui::Text& early = makeLabel("Unlock this song for {0} Diamonds?");
  engine::SceneObject::create("Bare").addComponent<i18nText>().id = "NOT YET";  // no Text: no-op
  h.app->step();
  EXPECT_EQ(early.text(), "Unlock this song for {0} Diamonds?");  // English, not yet filled

  // Added after the early label has started in English, so the locale changes under a live label.
  engine::SceneObject::create("Locale").addComponent<LocaleInitializer>();
  engine::ui::Text& late = makeLabel("Unlock this song for {0} Diamonds?");
  h.app->runFrames(2);
  EXPECT_EQ(i18n::locale(), "fr-FR");
  EXPECT_EQ(early.text(), "Unlock this song for {0} Diamonds?");
  // The label passes no arguments, so "{0}" stays in the text for other code to fill.
  EXPECT_EQ(late.text(), "Débloquer ce morceau pour {0} diamants ?");
}

// The locale files the game ships: both load without a word of complaint, and French has a
// translation for every English key.
TEST(I18nShippedLocales, BothLoadAndFrenchTranslatesEveryKey) {
  // This test has no fixture, so it resets the global locale itself at both ends.
  i18n::resetForTests();
  engine::setAssetRoot(FLICKBEAT_SOURCE_ASSETS);
  const auto english = engine::assets().readText("Locales/en-US");
  ASSERT_TRUE(english.has_value());
  // With exceptions off, a parse error gives a discarded value, which the is_object check below
  // turns into a test failure.
  const nlohmann::json keys = nlohmann::json::parse(*english, nullptr, false);
  ASSERT_TRUE(keys.is_object());
  // Keeps the loop below from passing on a nearly empty file.
  ASSERT_GT(keys.size(), 10u);
  // Opened before both loads, so that skipped entries and limit errors in either file count as
  // well as missing keys.
  engine::LogCapture log;
  ASSERT_TRUE(i18n::setLocale("en-US"));
  ASSERT_TRUE(i18n::setLocale("fr-FR"));
  // The result is ignored; an untranslated key shows up as a log line. Two arguments are given so
  // that count forms are chosen too.
  for (const auto& [key, value] : keys.items())
    i18n::__(key, {"1", "2"});
  // The streamed message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(i18n::__("Unlock this song for {0} Diamonds?", {i18n::number(150)}),
            "Débloquer ce morceau pour 150 diamants\u00a0?");  // French spacing
  i18n::resetForTests();
}

}  // namespace
}  // namespace game
