// i18n: player-facing sentences are English literals, translated at the moment they are shown
// with the English text as the key. One locale file per code, "Locales/en-US" and
// "Locales/fr-FR": a JSON object of English key -> translation, or -> count forms
// {"zero", "one", "other"}. Start at i18n::__; LocaleInitializer picks the locale at start-up
// and i18nText translates a fixed label.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace game {

class i18n {
 public:
  /// Positional arguments: {0} takes the first, {1} the second, and so on.
  using Args = std::vector<std::string>;

  static constexpr std::string_view DEFAULT_LOCALE = "en-US";
  static constexpr std::array<std::string_view, 2> SUPPORTED_LOCALES{"en-US", "fr-FR"};

  /// The translation of `text` in the current locale with each {n} replaced by args[n]. Without
  /// a translation: `text` itself, filled the same way, after the log line
  /// "Missing translation for:" + text. A placeholder without its argument stays as written;
  /// the arguments' own texts are not searched for placeholders.
  /// Count forms: the count is the first argument that is a whole decimal number ("0", "150",
  /// "-2"; not "1.5", "+3" or " 3", see number()); 0 picks "zero", 1 picks "one", any other
  /// "other"; a missing "zero" or "one" form, or no count among the arguments, picks "other".
  /// Before any locale is set, the first lookup loads "en-US".
  static std::string __(std::string_view text, const Args& args = {});
  /// The argument for a whole number; it also serves as the count of count forms.
  static std::string number(long long value);

  /// Makes `code` the current locale and loads its file at once. A code other than the two
  /// supported ones is rejected with a log line, and like a missing or malformed file (also
  /// logged) it leaves no translations loaded: lookups then answer their keys. True when the
  /// locale's translations loaded.
  static bool setLocale(std::string_view code);
  /// The code last set, even a rejected one; "en-US" before any.
  static std::string locale();

  /// Forgets the locale and its translations; for tests only.
  static void resetForTests();
};

/// Translates a fixed label: when it starts, the Text on its object shows i18n::__(id).
class i18nText : public engine::Component {
 public:
  /// The English key of the label.
  std::string id;

 protected:
  void start() override;
};

/// Chooses and activates the locale when it starts: the override preference
/// Constants::SETTINGS_OVERRIDE_I18N when set, else "fr-FR" on a French system, else "en-US".
/// Labels translated before it started keep their English text.
class LocaleInitializer : public engine::Component {
 protected:
  void start() override;
};

}  // namespace game
