// The rules a chart must keep so that the scheduler, which consumes it strictly front-first
// eight beats ahead, shows every entry on time.
#include "tools/chart_check/chart_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/log.h"
#include "game/songs/song_data_mapper.h"

namespace chart_check {

namespace {

constexpr int LOOK_AHEAD_BEATS = 8;
constexpr int COUNTDOWN_BEATS = 4;
// The level completes a little after the finish line reaches the player; the music must
// still be playing then.
constexpr double FINISH_MARGIN_SECONDS = 1.0;
// An upward move's long run, when its entry leaves the length to the default.
constexpr int LONG_RUN_MINIMUM = 8;
// The ladder: each tier's median at least this much denser than the tier before's.
constexpr double TIER_RISE = 1.15;
constexpr int TOP_TIER = 4;
constexpr int TOP_TIER_UPS = 6;

// Appended, not "+" + std::to_string(...): g++ 12 at -O3 takes that for an overlapping copy.
std::string at(const game::MotionControl& m) {
  std::string text = "beat " + std::to_string(m.beat);
  // The part is shown only for half entries: beat 12 with part 1 reads "beat 12+1/2".
  if (m.half)
    text.append("+").append(std::to_string(m.part)).append("/2");
  return text;
}

}  // namespace

// Zero stands for "no span", which is also what a report holds when checkSong returns early.
double Report::movesPerMinute() const {
  int moves = 0;
  for (const auto& [type, count] : movesByType)
    moves += count;
  return chartMinutes > 0 ? moves / chartMinutes : 0.0;
}

// The types come out in the map's alphabetical order. 30 moves of one type over 1.5 minutes read
// "20.0/min".
std::string Report::summary() const {
  std::string text;
  for (const auto& [type, count] : movesByType) {
    char item[64];
    std::snprintf(item, sizeof item, "%s%s %.1f/min", text.empty() ? "" : ", ", type.c_str(),
                  chartMinutes > 0 ? count / chartMinutes : 0.0);
    text += item;
  }
  return text;
}

// Problems are collected rather than thrown, so one run reports them all; only a chart with fewer
// than two entries ends the check early, because the code below relies on a first entry and a
// finish. The chart comes from the game's own mapper, for player level 1.
Report checkSong(const game::SongData& song, const std::vector<std::string>& allowedMoves,
                 bool onePerBeat, double audioSeconds) {
  Report r;
  auto fail = [&r](const std::string& message) { r.errors.push_back(message); };
  const engine::LogCapture quiet;  // the chart builder's log lines are not ours to print
  const auto chart = game::SongDataMapper::getScrollingSectionForSongAndPlayerLevel(
      song, game::PlayerLevel::PLAYER_LEVEL_1);
  const int n = chart.numberOfEntries();
  if (n < 2) {
    fail("the chart needs at least one move and the finish");
    return r;
  }
  const game::MotionControl first = *chart.getFirstEntry();
  if (first.beat < LOOK_AHEAD_BEATS) {
    fail("first entry at " + at(first) + " comes before the look-ahead can show it (beat 8)");
  }
  // Both limits are inclusive: with the first entry on beat 8, any start from 4 to 8 passes.
  if (song.gameStartBeatNumber < COUNTDOWN_BEATS || song.gameStartBeatNumber > first.beat) {
    fail("gameStartBeatNumber " + std::to_string(song.gameStartBeatNumber) +
         " leaves no room for the countdown before the first entry");
  }
  for (int i = 0; i < n; ++i) {
    const game::MotionControl m = *chart.getEntryAt(i);
    const bool last = i == n - 1;
    // The two conditions must agree, so one comparison catches both a missing finish at the end
    // and a finish placed too early.
    if (last != (m.type == game::MotionControl::TYPE_FINISH)) {
      fail(last ? "the last entry is not \"finish\"" : "\"finish\" before the end at " + at(m));
    }
    if (!last) {
      if (std::find(allowedMoves.begin(), allowedMoves.end(), m.type) == allowedMoves.end()) {
        fail("move \"" + m.type + "\" at " + at(m) + " is not taught in this tier");
      }
      ++r.movesByType[m.type];
    }
    // A run counts when its length is at least 8 and the next entry starts no sooner than its end:
    // an upward move on beat 20 with length 8 counts if the next entry is on beat 28, but not on
    // 27. Excluding the last entry guarantees that entry i + 1 exists.
    if (m.type == game::MotionControl::TYPE_UP && !last) {
      const int run = std::max(m.length, LONG_RUN_MINIMUM);
      r.upsWithLongRun +=
          m.length >= LONG_RUN_MINIMUM && chart.getEntryAt(i + 1)->beat >= m.beat + run;
    }
    if (i == 0)
      continue;
    const game::MotionControl prev = *chart.getEntryAt(i - 1);
    if (m.beat < prev.beat)
      fail("beats go back at " + at(m));
    // The checks below concern only entries that share a beat with the one before.
    if (m.beat != prev.beat)
      continue;
    if (onePerBeat)
      fail("two moves on one beat at " + at(m) + " (one a beat in this tier)");
    if (i >= 2 && chart.getEntryAt(i - 2)->beat == m.beat)
      fail("three entries on " + at(m));
    // The first of a pair must be on the beat and the second on its half: 12 then 12+1/2 passes,
    // while 12+1/2 then 12, or the same position twice, fails.
    if (!m.half || m.part < 1 || (prev.half && prev.part >= 1)) {
      fail("the second entry of " + at(m) + " must come half a beat after the first");
    }
  }
  const game::MotionControl finish = *chart.getLastEntry();
  if (song.lastSectionBeatNumber < first.beat || song.lastSectionBeatNumber > finish.beat) {
    fail("lastSectionBeatNumber " + std::to_string(song.lastSectionBeatNumber) +
         " is outside the chart");
  }
  // The fallback also keeps the divisions below from dividing by zero.
  const double bpm = song.customBeatTrackBPM > 0 ? song.customBeatTrackBPM : 100.0;
  // Beat 0 falls on the track's start time. With a start of 0.5 s and 120 BPM, a finish on beat
  // 128 comes at 64.5 s, so the audio must last at least 65.5 s.
  const double finishSeconds = song.customBeatTrackStartTime + finish.beat * 60.0 / bpm;
  if (finishSeconds > audioSeconds - FINISH_MARGIN_SECONDS) {
    fail("the finish (" + std::to_string(finishSeconds) + " s) is not before the music ends (" +
         std::to_string(audioSeconds) + " s)");
  }
  // The last of N beats lies N - 1 intervals after the first, hence the subtraction.
  if (song.usesCustomBeatTrack &&
      song.customBeatTrackStartTime + (song.customBeatTrackNumberOfBeats - 1) * 60.0 / bpm >
          audioSeconds) {
    fail("the fixed-tempo beat track runs past the end of the audio");
  }
  // The start time cancels out, leaving the beats between first entry and finish: from 8 to 128 at
  // 120 BPM is one minute.
  r.chartMinutes =
      (finishSeconds - (song.customBeatTrackStartTime + first.beat * 60.0 / bpm)) / 60.0;
  return r;
}

namespace {

// Takes a copy because it sorts. The list must not be empty, which checkLadder ensures; an even
// count averages the middle two, so 40, 50, 60 and 70 give 55.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

std::string perMinute(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f/min", value);
  return text;
}

}  // namespace

std::string Ladder::summary() const {
  std::string text;
  for (std::size_t t = 0; t < medians.size(); ++t) {
    text.append(t ? ", " : "").append("tier ").append(std::to_string(t + 1)).append(" ");
    text.append(perMinute(medians[t]));
    // A tier without songs has median 0, and no rise can be computed from it. From 40 to 50 reads
    // "+25 %"; a fall already carries its minus sign.
    if (t > 0 && medians[t - 1] > 0) {
      const long rise = std::lround(100.0 * (medians[t] / medians[t - 1] - 1.0));
      text.append(" (").append(rise >= 0 ? "+" : "").append(std::to_string(rise)).append(" %)");
    }
  }
  return text;
}

// Works in two passes, since a tier is compared with the medians of both neighbours: first the
// songs are grouped and every median computed, then the rules are checked. Tiers must be 1 or
// higher, as tier - 1 is used as an index.
Ladder checkLadder(const std::vector<SongDifficulty>& songs) {
  Ladder ladder;
  int tiers = 0;
  for (const SongDifficulty& s : songs)
    tiers = std::max(tiers, s.tier);
  // Sized by the highest tier number, so a tier skipped in between still gets a slot, with median
  // 0. The pointers refer to the caller's list.
  std::vector<std::vector<const SongDifficulty*>> byTier(static_cast<std::size_t>(tiers));
  for (const SongDifficulty& s : songs)
    byTier[static_cast<std::size_t>(s.tier - 1)].push_back(&s);
  for (const auto& tier : byTier) {
    std::vector<double> values;
    for (const SongDifficulty* s : tier)
      values.push_back(s->movesPerMinute);
    ladder.medians.push_back(values.empty() ? 0.0 : median(values));
  }
  auto fail = [&ladder](const std::string& message) { ladder.errors.push_back(message); };
  for (std::size_t t = 0; t < byTier.size(); ++t) {
    const std::string tier = "tier " + std::to_string(t + 1);
    if (t > 0 && ladder.medians[t] < TIER_RISE * ladder.medians[t - 1]) {
      fail(tier + "'s median " + perMinute(ladder.medians[t]) + " is not 15 % above tier " +
           std::to_string(t) + "'s " + perMinute(ladder.medians[t - 1]));
    }
    for (const SongDifficulty* s : byTier[t]) {
      // Being equal to the next tier's median is allowed, and the highest tier present has nothing
      // above it to compare with.
      if (t + 1 < byTier.size() && s->movesPerMinute > ladder.medians[t + 1]) {
        fail(s->id + " (" + tier + ", " + perMinute(s->movesPerMinute) +
             ") is denser than the median of the tier above");
      }
      for (const SongDifficulty* other : byTier[t]) {
        // A tie fails too: the short song must be strictly below every other song of its tier, and
        // each one that isn't denser gives its own error.
        if (s->isShort && other != s && other->movesPerMinute <= s->movesPerMinute) {
          fail(s->id + ", the short song of " + tier + ", is not gentler than " + other->id);
        }
      }
      if (s->tier == TOP_TIER && s->upsWithLongRun < TOP_TIER_UPS) {
        fail(s->id + " has " + std::to_string(s->upsWithLongRun) +
             " upward moves with their long run; the top tier needs " +
             std::to_string(TOP_TIER_UPS));
      }
    }
  }
  return ladder;
}

// The whole file is read into memory. One that can't be opened yields no bytes and is therefore
// reported as not being an OGG file.
double oggSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  // The first page carries the identification header: 27 bytes of page header, the segment
  // table, then "\x01vorbis", version, channels and the sample rate.
  if (bytes.size() < 64 || std::string(bytes.begin(), bytes.begin() + 4) != "OggS") {
    throw std::runtime_error(path + ": not an OGG file");
  }
  // Byte 26 holds the number of segments, which is also the length of the table after the header.
  // With one segment the body starts at 28 and the sample rate at 40.
  const std::size_t body = 27 + bytes[26];
  if (bytes.size() < body + 16 || bytes[body] != 1) {
    throw std::runtime_error(path + ": no Vorbis identification header");
  }
  // The rate is stored lowest byte first, so the bytes are gathered from the highest down: 44 AC
  // 00 00 in hex becomes 44100.
  uint32_t rate = 0;
  for (int b = 3; b >= 0; --b)
    rate = rate << 8 | bytes[body + 12 + b];
  // Searches backwards for the last page, from the latest place where a 27-byte header still fits;
  // the size check above keeps that subtraction from wrapping. The search stops before offset 0,
  // so a file with only its first page ends in the error below.
  for (std::size_t p = bytes.size() - 27; p > 0; --p) {
    if (bytes[p] == 'O' && bytes[p + 1] == 'g' && bytes[p + 2] == 'g' && bytes[p + 3] == 'S') {
      uint64_t granule = 0;
      for (int b = 7; b >= 0; --b)
        granule = granule << 8 | bytes[p + 6 + b];
      if (rate == 0)
        break;
      // The position counts samples up to the end of that page: 441000 at 44100 per second is 10
      // seconds.
      return static_cast<double>(granule) / rate;
    }
  }
  throw std::runtime_error(path + ": no final page with a position");
}

}  // namespace chart_check
