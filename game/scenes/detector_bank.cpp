/*
 * Passes each acceleration sample to five detectors and tallies what they report. feed() drives it
 * all: it notes the sample time, starts the bank over when that is due, then hands the sample on.
 * Reports arrive through the private delegate methods, which end in triggered() or inverted().
 */
#include "game/scenes/detector_bank.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/constants.h"

namespace game {

DetectorBank::DetectorBank() : front_(this), back_(this), left_(this), right_(this), up_(this) {
  resetAll();
}

std::array<MotionDetector*, DetectorBank::MOVEMENT_COUNT> DetectorBank::detectors() {
  return {&front_, &back_, &left_, &right_, &up_};
}

std::optional<std::size_t> DetectorBank::indexOf(GameplayMode movement) {
  const auto at = std::find(MOVEMENTS.begin(), MOVEMENTS.end(), movement);
  if (at == MOVEMENTS.end())
    return std::nullopt;
  return static_cast<std::size_t>(at - MOVEMENTS.begin());
}

void DetectorBank::feed(engine::Vec3 user, double time) {
  // Set before the detectors run, because reports are dated with now_.
  now_ = time;
  const float largest = std::max({std::abs(user.x), std::abs(user.y), std::abs(user.z)});
  // Starting over before the sample lets a still sample arm the fresh detectors at once.
  if (dueForReset(largest < REST_LIMIT, time)) {
    resetAll();
    ++resets_;
  }
  for (MotionDetector* detector : detectors())
    detector->accelerometerUpdate(user.x, user.y, user.z);
}

bool DetectorBank::dueForReset(bool still, double time) {
  if (!still) {
    moved_ = true;
    stillSince_.reset();
  } else if (!stillSince_) {
    stillSince_ = time;
  }
  // With movement at 1.0 s and stillness from 1.5 s, a still sample at 1.75 s settles the bank. A
  // verdict at 1.0 s forces a restart from 2.0 s on, moving or not.
  const bool settled = moved_ && stillSince_ && time - *stillSince_ >= SETTLE_SECONDS;
  const bool verdictHeld = verdictAt_ && time - *verdictAt_ >= VERDICT_HOLD_SECONDS;
  return settled || verdictHeld;
}

// Counts and last trigger times survive. Clearing moved_ keeps a phone that stays still from
// starting the bank over at every further sample.
void DetectorBank::resetAll() {
  for (MotionDetector* detector : detectors())
    detector->resetDetector(Constants::DETECTOR_MODE_NORMAL, 1);
  moved_ = false;
  verdictAt_.reset();
}

void DetectorBank::triggered(std::size_t index) {
  ++triggered_[index];
  lastTrigger_[index] = now_;
  // Only the first verdict since a reset starts the hold, so later reports cannot postpone the
  // restart.
  if (!verdictAt_)
    verdictAt_ = now_;
}

void DetectorBank::inverted(std::size_t index) {
  ++inverted_[index];
  if (!verdictAt_)
    verdictAt_ = now_;
}

int DetectorBank::triggeredCount(GameplayMode movement) const {
  const auto index = indexOf(movement);
  return index ? triggered_[*index] : 0;
}

int DetectorBank::invertedCount(GameplayMode movement) const {
  const auto index = indexOf(movement);
  return index ? inverted_[*index] : 0;
}

std::optional<double> DetectorBank::lastTriggerTime(GameplayMode movement) const {
  const auto index = indexOf(movement);
  return index ? lastTrigger_[*index] : std::nullopt;
}

}  // namespace game
