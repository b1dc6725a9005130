// GameProgress: the progress rules on the preference store — hearts, tier
// availability, tutorials and diamond locks. Every operation first makes sure the song
// catalogue is loaded (Songs::initializeSynchronously) and uses its tiers in catalogue order.
// Ids that are not in the catalogue never fail: they read as no requirement.
#pragma once

#include <string>
#include <string_view>

namespace game {

class GameProgress {
 public:
  static int getCurrentNumberOfHearts();
  static void addToNumberOfHearts(int numberOfHearts);
  /// The tier's numberOfHeartsToAdvance; 0 for an unknown tier. (sic: "Heats")
  static int getRequiredNumberOfHeatsForTier(std::string_view tierId);
  static bool isTierComplete(std::string_view tierId);
  /// True for the first tier and for unknown ids; else isTierComplete of the previous tier.
  static bool isTierAvailable(std::string_view tierId);
  static int getNumberOfTiersAvailable();
  static bool isTutorialCompleteForTier(std::string_view tierId);
  static void setTutorialCompleteForTier(std::string_view tierId);
  /// Every tier before this one has its tutorial complete (all tiers when the id is unknown).
  static bool arePreviousTiersCompleted(std::string_view tierId);
  /// The tutorialId of the first tier whose tutorial is not complete; "" when all are.
  static std::string getFirstUncompletedTutorial();
  /// True for a song not in the catalogue; else unlockWithDiamonds > 0 and not unlocked.
  static bool isSongLockedWithDiamonds(std::string_view songId);
  static int requiredDiamondsToUnlockSong(std::string_view songId);
  /// "game_progress_" + id + suffix.
  static std::string getFullSettingName(std::string_view id, std::string_view suffix);
};

}  // namespace game
