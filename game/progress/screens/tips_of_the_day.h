// TipsOfTheDay: the tip shown while the next game or tutorial loads, a picture and a sentence
// drawn at random, weighted, among the tips that suit the player's progress and device.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// One tip of the table.
struct Tip {
  std::string text;             ///< The sentence, already translated (rich-text colour tags).
  std::string image;            ///< Sprite name.
  float weight = 0.0f;          ///< Relative chance among the eligible tips.
  std::string requirementType;  ///< "tier", "gyroscope" or empty (always eligible).
  std::string requirement;      ///< A tier id for "tier", "no" for "gyroscope".
};

class TipsOfTheDay {
 public:
  /// Builds the table, translating the sentences in the current locale.
  void initialize();

  /// [0] the image name, [1] the sentence of a weighted random eligible tip (drawn from
  /// engine::random()); with `forceGyro`, the "gyroscope" tip. Two empty texts when no tip
  /// was picked (before initialize(), or when no tip is eligible).
  std::array<std::string, 2> getRandomTip(bool forceGyro) const;

  /// The table by key. std::map would sort the keys, so the table keeps the order tips were
  /// added in, which the weighted walk depends on.
  std::vector<std::pair<std::string, Tip>> tips;

 private:
  const Tip* find(const std::string& key) const;
  static bool isEligible(const Tip& tip);
};

}  // namespace game
