// Arrangement: turns a score's sections and patterns into timed notes per instrument. The
// chart is made from the same notes, which is why the moves follow the music.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/compose/score.h"

namespace compose {

/// One note or drum hit.
struct NoteEvent {
  long step = 0;          ///< sixteenth from beat 0 of the song
  double time = 0.0;      ///< seconds of song audio (swing included)
  double length = 0.0;    ///< seconds the note is held
  double pitch = 60.0;    ///< MIDI pitch (pitched instruments)
  double velocity = 0.8;  ///< 0..1
  int variant = 0;        ///< drums: 1 for an open hat; 0, 1, 2 for high, mid, low tom
};

/// Where a section lies on the song's sixteenth grid.
struct SectionSpan {
  const Section* section = nullptr;
  long firstStep = 0;
  long steps = 0;
};

struct Arrangement {
  std::map<std::string, std::vector<NoteEvent>> notes;  ///< by instrument name
  std::vector<SectionSpan> spans;
  long totalSteps = 0;
  double musicEnd = 0.0;  ///< seconds: the end of the last bar
};

/// Arranges the score, repeating its sections `passes` times (a seamless loop clip is
/// rendered twice and its second pass kept). Throws std::runtime_error on bad patterns.
Arrangement arrange(const Score& score, int passes = 1);

/// Seconds of song audio at which a sixteenth starts.
double stepTime(const Score& score, long step);

}  // namespace compose
