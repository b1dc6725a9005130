/*
 * Walks the judge's rows after a frame and adds each newly settled one to the tally, remembering
 * which were counted so that a row still listed on later frames is not added twice.
 */
#include "tools/autoplay/judgement_tally.h"

#include <cmath>

#include "game/gameplay/judge/scrolling_game_manager.h"
#include "tests/support/simulated_player/simulated_player.h"

namespace game::autoplay {

void JudgementTally::observe(const ScrollingGameManager& judge, float judgedTime) {
  if (!judge.scUIManager)
    return;
  for (const auto& row : judge.scUIManager->currentScrollingNodes) {
    if (!row || !row->motionControl || !(row->completed || row->missed))
      continue;
    if (!sim::SimulatedPlayer::movementForType(row->motionControl->type))
      continue;
    // The generation is part of the key, so after startOver() the same row id can count again.
    if (!seen_.emplace(generation_, row->id).second)
      continue;
    if (row->completed) {
      const float error = std::abs(judgedTime - row->motionControl->timestamp);
      // With a beat duration of 0.5, an error up to 0.0625 is perfect.
      ++(error <= judge.currentBeatDuration / 8 ? judgements_.perfect : judgements_.good);
    } else if (row->motionDetector && row->motionDetector->getAnalysisResult() ==
                                          MovementAnalysisResult::RESULT_FAILED_INVERTED) {
      ++judgements_.inverted;
    } else {
      ++judgements_.missed;
    }
  }
}

}  // namespace game::autoplay
