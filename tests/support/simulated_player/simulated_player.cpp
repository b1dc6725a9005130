#include "tests/support/simulated_player/simulated_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gameplay/motion_detector.h"
#include "game/songs/song_data_mapper.h"

namespace game::sim {

namespace {

constexpr engine::Vec3 GRAVITY{0, -1, 0};
// The ratio the scheduler gives a detector whose entry follows the opposite movement at once.
constexpr float HIGHER_THRESHOLD_RATIO = 1.15f;
constexpr float DEFAULT_BEAT_DURATION = 0.6f;

// A flick as the desktop synthesiser makes it: its stop stays under the threshold.
engine::MotionSynthDef flickShape(const SimulatedPlayerDef& def) {
  engine::MotionSynthDef shape;
  shape.sampleRate = def.sampleRate;
  return shape;
}

// The opposite flick of a real hand overshoots on the way back: a stop half as long, twice as
// strong (0.67 g), so the detector sees the excursion it expects after the wrong one.
engine::MotionSynthDef sharpStopShape(const SimulatedPlayerDef& def) {
  engine::MotionSynthDef shape = flickShape(def);
  shape.stopSeconds = shape.pushSeconds * 1.5f;
  return shape;
}

// The same rule as the scheduler's: an entry right after the opposite movement (on the same
// beat, or on the next beat after one half a beat late) gets the higher threshold.
bool followsOpposite(const MotionControl* previous, const MotionControl& entry) {
  if (!previous)
    return false;
  const bool onBeat = !entry.half || entry.part == 0;
  const bool consecutive = entry.beat == previous->beat ||
                           (entry.beat == previous->beat + 1 && previous->part == 1 && onBeat);
  return consecutive && MotionControl::areOppositeType(previous->type, entry.type);
}

}  // namespace

SimulatedPlayer::SimulatedPlayer(const ScrollingMotionControlData& chart, SimulatedPlayerDef def)
    : def_(def), flick_(flickShape(def)), sharpStop_(sharpStopShape(def)), noise_(def.seed) {
  engine::Random plan(def.seed ^ 0x9e3779b97f4a7c15ULL);
  std::optional<MotionControl> previous;
  for (int i = 0; i < chart.numberOfEntries(); ++i) {
    const MotionControl& entry = *chart.getEntryAt(i);
    const auto movement = movementForType(entry.type);
    if (!movement) {
      previous.reset();
      continue;
    }
    Take take{entry.copy(), *movement};
    // Every take draws all three numbers, so changing one rate leaves the others' draws alone.
    const float missDraw = plan.value();
    const float invertDraw = plan.value();
    const float errorDraw = plan.range(-1.0f, 1.0f);
    // A draw may be exactly 1: a rate of 1 must still mean every take.
    take.missed = def.missRate >= 1 || missDraw < def.missRate;
    take.inverted = !take.missed && (def.inversionRate >= 1 || invertDraw < def.inversionRate);
    take.error = def.timingBias + def.timingSpread * errorDraw + def.latency;
    take.threshold =
        MotionDetector::BASE_PULSE_THRESHOLD *
        (followsOpposite(previous ? &*previous : nullptr, entry) ? HIGHER_THRESHOLD_RATIO : 1.0f);
    takes_.push_back(take);
    previous = entry.copy();
  }
}

SimulatedPlayer SimulatedPlayer::forSong(const SongData& song, PlayerLevel level,
                                         SimulatedPlayerDef def) {
  return SimulatedPlayer(SongDataMapper::getScrollingSectionForSongAndPlayerLevel(song, level),
                         def);
}

engine::rhythm::BeatTrack SimulatedPlayer::fixedTempoTrack(const SongData& song) {
  const float bpm = song.customBeatTrackBPM > 0 ? song.customBeatTrackBPM : 100.0f;
  engine::rhythm::BeatTrack track("Beats");
  for (int i = 0; i < song.customBeatTrackNumberOfBeats; ++i)
    track.add({i, song.customBeatTrackStartTime + i * (60.0 / bpm), bpm, false});
  return track;
}

std::optional<engine::Movement> SimulatedPlayer::movementForType(const std::string& type) {
  using engine::Movement;
  if (type == MotionControl::TYPE_FRONT || type == MotionControl::TYPE_DIAMOND)
    return Movement::FORWARD;
  if (type == MotionControl::TYPE_BACK)
    return Movement::TOWARDS_PLAYER;
  if (type == MotionControl::TYPE_LEFT)
    return Movement::LEFT;
  if (type == MotionControl::TYPE_RIGHT)
    return Movement::RIGHT;
  if (type == MotionControl::TYPE_UP)
    return Movement::UP;
  return std::nullopt;
}

std::optional<double> SimulatedPlayer::entryTime(const MotionControl& entry,
                                                 const engine::rhythm::BeatTrack& beats) {
  const engine::rhythm::Beat* beat = beats.beat(entry.beat);
  if (!beat)
    return std::nullopt;
  const double beatDuration = beat->bpm > 0 ? 60.0 / beat->bpm : DEFAULT_BEAT_DURATION;
  const double half = entry.half ? entry.part * 0.5 * beatDuration : 0.0;
  return beat->timestamp + entry.offset + half;
}

std::optional<double> SimulatedPlayer::crossingTime(const Take& take,
                                                    const engine::rhythm::BeatTrack& beats) const {
  if (take.missed)
    return std::nullopt;
  const auto due = entryTime(take.entry, beats);
  if (!due)
    return std::nullopt;
  return *due + take.error;
}

double SimulatedPlayer::pulseDuration() const {
  return std::max(flick_.pulseDuration(), sharpStop_.pulseDuration());
}

// Seconds from a pulse's start to the moment its part along the expected direction reaches
// the threshold: the push of a right flick, the overshooting stop of an inverted one. Both are
// half sines after one quiet tick (MotionSynth's shape).
double SimulatedPlayer::crossDelay(const Take& take) const {
  const engine::MotionSynthDef shape = take.inverted ? sharpStopShape(def_) : flickShape(def_);
  const double quiet = 1.0 / shape.sampleRate;
  if (!take.inverted) {
    const double ratio = std::min(1.0, static_cast<double>(take.threshold / shape.pushPeak));
    return quiet + shape.pushSeconds * std::asin(ratio) / std::numbers::pi;
  }
  const double stopPeak = shape.pushPeak * shape.pushSeconds / shape.stopSeconds;
  const double ratio = std::min(1.0, take.threshold / stopPeak);
  return quiet + shape.pushSeconds + shape.stopSeconds * std::asin(ratio) / std::numbers::pi;
}

engine::Vec3 SimulatedPlayer::pulseAt(const Take& take, double sinceStart) const {
  if (take.inverted)
    return -sharpStop_.pulseAt(take.movement, sinceStart);
  return flick_.pulseAt(take.movement, sinceStart);
}

// One movement at a time: a take that starts cuts short the stop of the one before, as a hand
// going straight from one flick into the next does.
engine::Vec3 SimulatedPlayer::userAccelerationAt(double songTime,
                                                 const engine::rhythm::BeatTrack& beats) const {
  const Take* latest = nullptr;
  double latestSince = 0;
  for (const Take& take : takes_) {
    const auto crossing = crossingTime(take, beats);
    if (!crossing)
      continue;
    const double since = songTime - (*crossing - crossDelay(take));
    if (since >= 0 && since < pulseDuration() && (!latest || since < latestSince)) {
      latest = &take;
      latestSince = since;
    }
  }
  return latest ? pulseAt(*latest, latestSince) : engine::Vec3{};
}

engine::Vec3 SimulatedPlayer::sampleAt(double songTime, const engine::rhythm::BeatTrack& beats) {
  const float n = def_.noise;
  const engine::Vec3 noise{noise_.range(-n, n), noise_.range(-n, n), noise_.range(-n, n)};
  return GRAVITY + userAccelerationAt(songTime, beats) + noise;
}

std::vector<engine::AccelerationEvent> SimulatedPlayer::trace(
    double from, double to, const engine::rhythm::BeatTrack& beats) {
  std::vector<engine::AccelerationEvent> out;
  const double step = 1.0 / def_.sampleRate;
  for (auto tick = static_cast<std::int64_t>(std::ceil(from / step - 1e-9));; ++tick) {
    const double t = static_cast<double>(tick) * step;
    if (t > to + 1e-9)
      break;
    out.push_back({sampleAt(t, beats), t});
  }
  return out;
}

}  // namespace game::sim
