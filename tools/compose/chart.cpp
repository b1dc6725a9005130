// Chart generation. Moves are picked on a half-beat grid from the charted drum hits; each
// section's rule sets how far apart the moves on the beat are and whether a second move may
// follow half a beat later.
#include "tools/compose/chart.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace compose {

namespace {

using game::MotionControl;

// Which drum wins a half-beat when several play on it: the rarer, more telling sound.
enum Source { NOTHING = 0, KICK = 1, SNARE = 2, CLAP = 3, FILL = 4 };

// The lowest beat that can carry a move: rows are created eight beats ahead of the beat
// being played, and the first beat played is beat 0.
constexpr int FIRST_PLAYABLE_BEAT = 8;
// An upward move starts a long run of at least this many beats without other moves.
constexpr int LONG_RUN_MINIMUM = 8;

Source sourceOf(InstrumentType type) {
  switch (type) {
    case InstrumentType::KICK:
      return KICK;
    case InstrumentType::SNARE:
      return SNARE;
    case InstrumentType::CLAP:
      return CLAP;
    case InstrumentType::TOM:
      return FILL;
    default:
      return NOTHING;
  }
}

bool allowed(Source source, int tier) {
  switch (source) {
    case KICK:
      return true;
    case SNARE:
      return tier >= 2;
    case CLAP:
    case FILL:
      return tier >= 3;
    default:
      return false;
  }
}

// The winning source on every half-beat of the song.
std::vector<Source> halfBeatSources(const Score& score, const Arrangement& arrangement) {
  std::vector<Source> slots(static_cast<std::size_t>(arrangement.totalSteps / 2 + 2), NOTHING);
  for (const Instrument& inst : score.instruments) {
    const Source source = sourceOf(inst.type);
    if (!inst.chart || !allowed(source, score.tier) || !arrangement.notes.count(inst.name))
      continue;
    for (const NoteEvent& e : arrangement.notes.at(inst.name)) {
      if (e.step % 2 != 0 || e.velocity < 0.6)
        continue;
      Source& slot = slots[static_cast<std::size_t>(e.step / 2)];
      slot = std::max(slot, source);
    }
  }
  return slots;
}

struct MoveNamer {
  int diamondEvery;
  int forwardCount = 0;
  int sideCount = 0;
  std::string operator()(Source source) {
    switch (source) {
      case KICK:
        ++forwardCount;
        return diamondEvery > 0 && forwardCount % diamondEvery == 0 ? MotionControl::TYPE_DIAMOND
                                                                    : MotionControl::TYPE_FRONT;
      case SNARE:
        return MotionControl::TYPE_BACK;
      default:
        return sideCount++ % 2 == 0 ? MotionControl::TYPE_LEFT : MotionControl::TYPE_RIGHT;
    }
  }
};

MotionControl entry(int beat, bool half, const std::string& type) {
  MotionControl e;
  e.beat = beat;
  e.half = half;
  e.part = half ? 1 : 0;
  e.type = type;
  return e;
}

// Stores a section as a loop when its moves repeat every bar, two bars or four bars. Takes
// the moves by value: they are usually `out`'s own, which a loop replaces.
bool storeAsLoop(std::vector<MotionControl> relative, int beats, int meter,
                 game::SongSection& out) {
  std::map<int, const MotionControl*> byBeat;
  for (const MotionControl& e : relative) {
    if (e.half || byBeat.count(e.beat))
      return false;
    byBeat[e.beat] = &e;
  }
  auto typeAt = [&](int b) { return byBeat.count(b) ? byBeat[b]->type : MotionControl::TYPE_NONE; };
  auto lengthAt = [&](int b) { return byBeat.count(b) ? byBeat[b]->length : 0; };
  for (int period : {meter, 2 * meter, 4 * meter}) {
    if (beats % period != 0 || beats / period < 2)
      continue;
    bool repeats = true;
    for (int b = period; b < beats && repeats; ++b) {
      repeats = typeAt(b) == typeAt(b % period) && lengthAt(b) == lengthAt(b % period);
    }
    if (!repeats)
      continue;
    out.type = game::SongSection::TYPE_LOOP;
    out.numberOfLoops = beats / period;
    out.motionControls.clear();
    for (int k = 0; k < period; ++k) {
      MotionControl e = entry(k, false, typeAt(k));
      e.length = lengthAt(k);
      out.motionControls.push_back(e);
    }
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> movesOfTier(int tier) {
  std::vector<std::string> moves = {MotionControl::TYPE_FRONT, MotionControl::TYPE_DIAMOND};
  if (tier >= 2)
    moves.push_back(MotionControl::TYPE_BACK);
  if (tier >= 3)
    moves.insert(moves.end(), {MotionControl::TYPE_LEFT, MotionControl::TYPE_RIGHT});
  if (tier >= 4)
    moves.push_back(MotionControl::TYPE_UP);
  return moves;
}

std::vector<MotionControl> chartMoves(const Score& score, const Arrangement& arrangement) {
  const std::vector<Source> slots = halfBeatSources(score, arrangement);
  MoveNamer name{score.diamondEvery};
  std::vector<MotionControl> moves;
  int nextFree = FIRST_PLAYABLE_BEAT;
  bool riserBefore = false;
  for (const SectionSpan& span : arrangement.spans) {
    const int first = static_cast<int>(span.firstStep / 4);
    const int end = first + static_cast<int>(span.steps / 4);
    if (riserBefore && score.tier >= 4 && first >= nextFree) {
      MotionControl up = entry(first, false, MotionControl::TYPE_UP);
      up.length = score.upLength;
      moves.push_back(up);
      nextFree = first + std::max(score.upLength, LONG_RUN_MINIMUM) + 1;
    }
    riserBefore = span.section->riserBars > 0;
    const ChartRule& rule = span.section->chart;
    if (rule.every == 0)
      continue;
    // Under a riser the moves stop in time for the upward move that opens the next section.
    const int last = riserBefore && score.tier >= 4 ? end - std::max(rule.every, 2) : end - 1;
    for (int b = std::max(first, nextFree); b <= last; ++b) {
      if (b < nextFree || slots[2 * b] == NOTHING)
        continue;
      moves.push_back(entry(b, false, name(slots[2 * b])));
      nextFree = b + rule.every;
      if (rule.pairs && score.tier >= 2 && slots[2 * b + 1] != NOTHING && b + 1 < end) {
        moves.push_back(entry(b, true, name(slots[2 * b + 1])));
        nextFree = std::max(nextFree, b + 2);
      }
    }
  }
  return moves;
}

game::SongData buildSongData(const Score& score, const Arrangement& arrangement,
                             double audioSeconds) {
  const std::vector<MotionControl> moves = chartMoves(score, arrangement);
  if (moves.empty())
    throw std::runtime_error(score.id + ": the chart rules give no moves");
  game::SongData song;
  song.id = song.fileName = score.id;
  song.songName = score.title;
  song.artist = score.artist;
  song.genre = score.genre;
  song.usesCustomBeatTrack = score.fixedBeatTrack;
  song.customBeatTrackStartTime = static_cast<float>(score.startTime);
  song.customBeatTrackBPM = static_cast<float>(score.tempo);
  song.customBeatTrackNumberOfBeats =
      static_cast<int32_t>(std::floor((audioSeconds - score.startTime) / score.beatSeconds())) + 1;
  song.unlockWithDiamonds = score.unlockWithDiamonds;
  song.gameStartBeatNumber = moves.front().beat;

  int rainbow = -1, lastCharted = 0;
  for (const SectionSpan& span : arrangement.spans) {
    const int first = static_cast<int>(span.firstStep / 4);
    const int beats = static_cast<int>(span.steps / 4);
    game::SongSection section;
    section.type = game::SongSection::TYPE_SCRIPTED;
    section.beatNumberStart = first;
    section.numberOfBeats = beats;
    section.difficulty = score.tier;
    for (MotionControl e : moves) {
      if (e.beat < first || e.beat >= first + beats)
        continue;
      e.beat -= first;
      section.motionControls.push_back(e);
    }
    if (span.section->rainbow && rainbow < 0)
      rainbow = first;
    if (section.motionControls.empty())
      continue;
    lastCharted = first;
    storeAsLoop(section.motionControls, beats, score.meter, section);
    song.sections.push_back(section);
  }
  song.lastSectionBeatNumber = rainbow >= 0 ? rainbow : lastCharted;

  const int finishBeat = moves.back().beat + score.meter;
  const double finishTime = score.startTime + finishBeat * score.beatSeconds();
  if (finishTime > audioSeconds - 2.0) {
    throw std::runtime_error(score.id + ": the last move is too close to the end of the music; " +
                             "leave a bar or two of outro without moves");
  }
  game::SongSection finish;
  finish.type = game::SongSection::TYPE_SCRIPTED;
  finish.beatNumberStart = finishBeat;
  finish.numberOfBeats = 1;
  finish.difficulty = score.tier;
  finish.motionControls.push_back(entry(0, false, MotionControl::TYPE_FINISH));
  song.sections.push_back(finish);
  song.endOfSongBeatNumber = finishBeat;
  return song;
}

}  // namespace compose
