// The in-house translation lookup: one locale file loaded at a time into a map, read without
// throwing; entries of the wrong shape are skipped one by one so a typo loses one sentence, not
// the whole language.
#include "game/foundation/i18n.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/services/services.h"
#include "engine/storage/assets.h"
#include "engine/storage/json_limits.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/gameplay/constants.h"

namespace game {
namespace {

using nlohmann::json;

/// One entry of a locale file. A plain translation has only `other`.
struct Translation {
  std::string other;
  std::optional<std::string> zero;
  std::optional<std::string> one;
};

using Translations = std::map<std::string, Translation, std::less<>>;

struct LocaleState {
  bool set = false;
  std::string code{i18n::DEFAULT_LOCALE};
  Translations translations;
};

LocaleState& state() {
  static LocaleState current;
  return current;
}

bool isSupported(std::string_view code) {
  return std::find(i18n::SUPPORTED_LOCALES.begin(), i18n::SUPPORTED_LOCALES.end(), code) !=
         i18n::SUPPORTED_LOCALES.end();
}

/// The form `name` when present; one present but not a text clears `valid`.
std::optional<std::string> optionalText(const json& forms, const char* name, bool& valid) {
  const auto it = forms.find(name);
  if (it == forms.end())
    return std::nullopt;
  if (!it->is_string()) {
    valid = false;
    return std::nullopt;
  }
  return it->get<std::string>();
}

/// A text, or count forms whose "other" is a text and whose "zero" and "one", when present,
/// are texts; none for anything else.
std::optional<Translation> readTranslation(const json& value) {
  if (value.is_string())
    return Translation{value.get<std::string>(), std::nullopt, std::nullopt};
  if (!value.is_object())
    return std::nullopt;
  bool valid = true;
  std::optional<std::string> other = optionalText(value, "other", valid);
  std::optional<std::string> zero = optionalText(value, "zero", valid);
  std::optional<std::string> one = optionalText(value, "one", valid);
  if (!valid || !other)
    return std::nullopt;
  return Translation{std::move(*other), std::move(zero), std::move(one)};
}

/// The translations of a locale file, or none (logged) when it is missing or malformed.
std::optional<Translations> loadLocaleFile(const std::string& path) {
  // Sized before it is read: a huge file is refused without holding it in memory.
  std::error_code ec;
  const auto file = engine::assets().resolve(path, ".json");
  if (file && std::filesystem::file_size(*file, ec) > engine::JSON_MAX_BYTES && !ec) {
    engine::log("Locale file \"" + path + "\": larger than " +
                std::to_string(engine::JSON_MAX_BYTES) + " bytes: no translations loaded");
    return std::nullopt;
  }
  const std::optional<std::string> text = engine::assets().readText(path);
  if (!text) {
    engine::log("Locale file \"" + path + "\" not found: no translations loaded");
    return std::nullopt;
  }
  if (const std::string reason = engine::checkJsonLimits(*text); !reason.empty()) {
    engine::log("Locale file \"" + path + "\": " + reason + ": no translations loaded");
    return std::nullopt;
  }
  const json document = json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    engine::log("Locale file \"" + path +
                "\" is not a JSON object of translations: " + "no translations loaded");
    return std::nullopt;
  }
  Translations translations;
  for (const auto& [key, value] : document.items()) {
    if (std::optional<Translation> translation = readTranslation(value)) {
      translations.emplace(key, std::move(*translation));
    } else {
      engine::log("Locale file \"" + path + "\": the entry \"" + key +
                  "\" is neither a text nor count forms with a text \"other\"; skipped");
    }
  }
  return translations;
}

/// The first argument that is a whole decimal number, read entirely.
std::optional<long long> findCount(const i18n::Args& args) {
  for (const std::string& arg : args) {
    long long value = 0;
    const char* end = arg.data() + arg.size();
    const auto [last, error] = std::from_chars(arg.data(), end, value);
    if (error == std::errc() && last == end)
      return value;
  }
  return std::nullopt;
}

const std::string& chooseForm(const Translation& translation, const i18n::Args& args) {
  const std::optional<long long> count = findCount(args);
  if (count == 0 && translation.zero)
    return *translation.zero;
  if (count == 1 && translation.one)
    return *translation.one;
  return translation.other;
}

/// Replaces each {n} that has an argument; everything else is copied as written.
std::string fillPlaceholders(std::string_view text, const i18n::Args& args) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('{', pos);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    const std::string_view digits = text.substr(open + 1, close - open - 1);
    std::size_t index = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    const bool isPlaceholder = !digits.empty() && error == std::errc() &&
                               last == digits.data() + digits.size() && index < args.size();
    out.append(text.substr(pos, open - pos));
    if (isPlaceholder) {
      out.append(args[index]);
      pos = close + 1;
    } else {
      out.push_back('{');
      pos = open + 1;
    }
  }
  return out;
}

/// French by its primary language subtag, whatever the region ("fr", "fr-CA", "fr_BE").
bool isFrench(std::string_view language) {
  const std::string_view primary = language.substr(0, language.find_first_of("-_"));
  return primary.size() == 2 && std::tolower(static_cast<unsigned char>(primary[0])) == 'f' &&
         std::tolower(static_cast<unsigned char>(primary[1])) == 'r';
}

}  // namespace

std::string i18n::__(std::string_view text, const Args& args) {
  if (!state().set)
    setLocale(DEFAULT_LOCALE);
  const Translations& translations = state().translations;
  const auto it = translations.find(text);
  if (it == translations.end()) {
    engine::log("Missing translation for:" + std::string(text));
    return fillPlaceholders(text, args);
  }
  return fillPlaceholders(chooseForm(it->second, args), args);
}

std::string i18n::number(long long value) {
  return std::to_string(value);
}

bool i18n::setLocale(std::string_view code) {
  LocaleState& current = state();
  current.set = true;
  current.code = std::string(code);
  current.translations.clear();
  if (!isSupported(code)) {
    engine::log("Missing: locale [" + current.code + "] not found in supported list");
    return false;
  }
  std::optional<Translations> loaded = loadLocaleFile("Locales/" + current.code);
  if (!loaded)
    return false;
  current.translations = std::move(*loaded);
  return true;
}

std::string i18n::locale() {
  return state().code;
}

void i18n::resetForTests() {
  state() = LocaleState{};
}

void i18nText::start() {
  if (auto* label = object().getComponent<engine::ui::Text>())
    label->setText(i18n::__(id, {}));
}

void LocaleInitializer::start() {
  std::string code = engine::prefs().getString(Constants::SETTINGS_OVERRIDE_I18N, "");
  if (code.empty()) {
    code = isFrench(engine::services().systemInfo().language) ? "fr-FR"
                                                              : std::string(i18n::DEFAULT_LOCALE);
  }
  i18n::setLocale(code);
  engine::log("****** LOCALE SET TO: " + i18n::locale() + " *******");
}

}  // namespace game
