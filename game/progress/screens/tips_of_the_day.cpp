// The tips' table and the weighted draw among the eligible ones.
#include "game/progress/screens/tips_of_the_day.h"

#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/i18n.h"
#include "game/gameplay/constants.h"
#include "game/progress/game_progress.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace sprites = asset_names::sprites;
namespace texts = asset_names::texts;

// A row of plain constants, so the table can be constexpr; initialize() turns each into a Tip,
// which owns its strings.
struct TipSource {
  const char* key;
  const char* text;
  const char* image;
  float weight;
  const char* requirementType;
  const char* requirement;
};

// Table order matters: the draw walks the eligible tips in this order.
constexpr TipSource TIP_TABLE[] = {
    {"poum", texts::TIP_POUM, sprites::KICK, 0.5f, "tier", "TIER_1"},
    {"tchic", texts::TIP_TCHIC, sprites::SNARE, 0.5f, "tier", "TIER_2"},
    {"left_right", texts::TIP_LEFT_RIGHT, sprites::LEFT_RIGHT_TIP, 0.5f, "tier", "TIER_3"},
    {"up", texts::TIP_UP, sprites::UP, 0.5f, "tier", "TIER_4"},
    {"movements", texts::TIP_MOVEMENTS, sprites::NO_GYROSCOPE_TIP, 0.5f, "", ""},
    {"accuracy100", texts::TIP_ACCURACY100, sprites::DIAMOND, 0.2f, "", ""},
    {"hearts", texts::TIP_HEARTS, sprites::BIG_HEART, 0.2f, "", ""},
    {"gyroscope", texts::TIP_GYROSCOPE, sprites::NO_GYROSCOPE_TIP, 0.9f, "gyroscope", "no"},
};

}  // namespace

// Clears first, so a second call rebuilds the table with fresh translations and no duplicate keys.
void TipsOfTheDay::initialize() {
  tips.clear();
  for (const TipSource& source : TIP_TABLE) {
    tips.emplace_back(source.key, Tip{i18n::__(source.text), source.image, source.weight,
                                      source.requirementType, source.requirement});
  }
}

std::array<std::string, 2> TipsOfTheDay::getRandomTip(bool forceGyro) const {
  if (forceGyro) {
    // Skips both the eligibility test and the draw, so the stored gyroscope setting plays no part
    // here.
    const Tip* gyroscope = find("gyroscope");
    if (gyroscope == nullptr)
      return {"", ""};
    return {gyroscope->image, gyroscope->text};
  }
  std::vector<const Tip*> eligible;
  float sum = 0.0f;
  for (const auto& [key, tip] : tips) {
    if (!isEligible(tip))
      continue;
    eligible.push_back(&tip);
    sum += tip.weight;
  }
  // Each tip owns a stretch of 0 to sum as long as its weight. With just the three
  // requirement-free tips, sum is 0.9; r = 0.6 is past "movements" (0.5), and the remaining 0.1 is
  // below 0.2, which picks "accuracy100".
  float r = engine::random().range(0.0f, sum);
  for (const Tip* tip : eligible) {
    if (r < tip->weight)
      return {tip->image, tip->text};
    r -= tip->weight;
  }
  // Reached when nothing is eligible, or when r is not below the last weight after the
  // subtractions.
  return {"", ""};
}

const Tip* TipsOfTheDay::find(const std::string& key) const {
  for (const auto& [tipKey, tip] : tips) {
    if (tipKey == key)
      return &tip;
  }
  return nullptr;
}

// An unknown requirement type makes a tip ineligible, so a new type in the table needs a branch
// here.
bool TipsOfTheDay::isEligible(const Tip& tip) {
  if (tip.requirementType.empty())
    return true;
  if (tip.requirementType == "tier") {
    // Both must hold: an open tier whose tutorial is not complete does not bring its tip yet.
    return GameProgress::isTierAvailable(tip.requirement) &&
           GameProgress::isTutorialCompleteForTier(tip.requirement);
  }
  if (tip.requirementType == "gyroscope") {
    // An unset preference reads as 0, which leaves the tip out. The table's "no" is not consulted.
    return engine::prefs().getInt(Constants::SETTINGS_NO_GYROSCOPE, 0) == 1;
  }
  return false;
}

}  // namespace game
