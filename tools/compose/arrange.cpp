// Pattern strings to notes: one character per sixteenth ("x" a hit or note, "-" holds it,
// "." rests; spaces and "|" only help reading).
#include "tools/compose/arrange.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace compose {

// Lays the sections end to end on a grid of sixteenths, then goes through every span and
// instrument and appends timed notes under the instrument's name. Steps become seconds in one
// function, so swing shapes starts and lengths alike. A Place ties the score, the current span and
// the output together for the placing functions, which read patterns by a step counted from the
// section's start. All spans are laid out before the first note is placed, because each Place
// keeps a reference into that list.
double stepTime(const Score& score, long step) {
  // Only odd sixteenths are delayed: with a swing of 0.2, step 3 sounds at 3.2 steps and step 4 at
  // 4.
  const double swing = (step % 2 != 0) ? score.swing : 0.0;
  return score.startTime + (static_cast<double>(step) + swing) * score.stepSeconds();
}

namespace {

// Once the reading aids are gone, a character's index is its sixteenth, which the lookup in charAt
// relies on.
std::string cleanPattern(const std::string& text) {
  std::string steps;
  for (char c : text) {
    if (c != ' ' && c != '|')
      steps += c;
  }
  return steps;
}

// A section's bar-by-bar context: its chord, and which pattern each instrument plays there.
struct Place {
  // References only, so a Place must not outlive the score, the span or the arrangement it was
  // built from.
  const Score& score;
  const SectionSpan& span;
  Arrangement& out;

  long barSteps() const { return score.stepsPerBar(); }
  Chord chordAt(long localStep) const {
    const auto& chords = span.section->chords;
    // One chord a bar, starting over when the list runs out: with two chords, bars 0, 1 and 2 take
    // chords 0, 1 and 0. The list must not be empty, since its size is the divisor.
    return parseChord(chords[(localStep / barSteps()) % chords.size()], score.key);
  }
  // The pattern character of `name` at a step of the section; fills replace the last bar.
  char charAt(const std::string& name, const std::string& pattern, long localStep) const {
    const Section& s = *span.section;
    const long lastBar = (s.bars - 1) * barSteps();
    if (localStep >= lastBar && s.fill.count(name)) {
      const std::string fill = cleanPattern(s.fill.at(name));
      // The fill is read from the start of the last bar. With four bars of 16 steps that bar
      // begins at 48, so step 50 takes the fill's character 2.
      return fill.empty() ? '.' : fill[(localStep - lastBar) % fill.size()];
    }
    // A short pattern repeats through the section: step 35 of a 16-character pattern reads
    // character 3. An empty one rests, which happens when an instrument has only a fill.
    return pattern.empty() ? '.' : pattern[localStep % pattern.size()];
  }
  // Sixteenths a note starting at `localStep` is held: itself and the "-" that follow.
  long heldSteps(const std::string& name, const std::string& pattern, long localStep) const {
    long n = 1;
    // Looking through charAt lets a hold run on into the pattern's next repeat or into the fill,
    // but never past the section's end.
    while (localStep + n < span.steps && charAt(name, pattern, localStep + n) == '-')
      ++n;
    return n;
  }
  NoteEvent note(long localStep, long steps, double velocity) const {
    NoteEvent e;
    e.step = span.firstStep + localStep;
    e.time = stepTime(score, e.step);
    // Taken as the difference of two swung times, so a note ends where the next step starts: with
    // a swing of 0.2 a single step lasts 1.2 steps from an even sixteenth and 0.8 from an odd one.
    e.length = stepTime(score, e.step + steps) - e.time;
    e.velocity = velocity;
    return e;
  }
};

double velocityOf(char c) {
  // This level lies below the 0.6 that the chart asks for, so a "g" hit is heard but gives no
  // move.
  if (c == 'g')
    return 0.4;
  return std::isupper(static_cast<unsigned char>(c)) ? 1.0 : 0.8;
}

void placeDrum(const Place& p, const Instrument& inst, const std::string& pattern) {
  for (long s = 0; s < p.span.steps; ++s) {
    const char c = p.charAt(inst.name, pattern, s);
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '.' || c == '-')
      continue;
    // A drum hit lasts one step whatever follows it; "-" places nothing here.
    NoteEvent e = p.note(s, 1, velocityOf(c));
    if (inst.type == InstrumentType::TOM && (lower == 'h' || lower == 'm' || lower == 'l')) {
      // An "x" or "g" on a tom keeps variant 0, the same as "h".
      e.variant = lower == 'h' ? 0 : (lower == 'm' ? 1 : 2);
    } else if (inst.type == InstrumentType::HAT && lower == 'o') {
      e.variant = 1;
    } else if (lower != 'x' && lower != 'g') {
      throw std::runtime_error("section \"" + p.span.section->name + "\", instrument \"" +
                               inst.name + "\": unknown step '" + std::string(1, c) + "'");
    }
    p.out.notes[inst.name].push_back(e);
  }
}

// Chord tones around the middle of the instrument's octave, so changes move little.
std::vector<int> voicing(const Score& score, const Chord& chord, int octave) {
  // The instrument's octave starts at 12 * (octave + 1), and tones end up within six semitones of
  // this centre. In octave 4 with tonic 0, the tones 0, 4, 7 start as 60, 64, 67 around 67; 60 is
  // too far below and becomes 72, giving 64, 67, 72.
  const int centre = 12 * (octave + 1) + 7;
  std::vector<int> pitches;
  for (int tone : chord.tones) {
    int pitch = 12 * (octave + 1) + ((score.key.tonic + tone) % 12 + 12) % 12;
    while (pitch - centre > 6)
      pitch -= 12;
    while (centre - pitch > 6)
      pitch += 12;
    pitches.push_back(pitch);
  }
  // Arpeggios walk this list by index, so it has to run from low to high.
  std::sort(pitches.begin(), pitches.end());
  return pitches;
}

int bassPitch(const Score& score, const Chord& chord, int octave, char c) {
  int root = ((score.key.tonic + chord.root()) % 12 + 12) % 12;
  // Keeps roots between four semitones below the octave's start and seven above it: pitch class 9
  // in octave 2 becomes 36 - 3 = 33 instead of 45.
  if (root > 7)
    root -= 12;
  const int base = 12 * (octave + 1) + root;
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'o':
      return base + 12;
    case '5':
      // The chord's own interval is used, so an altered fifth or a minor third is followed. This
      // and the third need a chord of at least three tones.
      return base + chord.tones[2] - chord.root();
    case '3':
      return base + chord.tones[1] - chord.root();
    case '7':
      // A chord without a fourth tone gets a minor seventh, ten semitones above the root.
      return base + (chord.tones.size() > 3 ? chord.tones[3] - chord.root() : 10);
    default:
      return base;
  }
}

void placePitched(const Place& p, const Instrument& inst, const std::string& pattern) {
  int arpIndex = 0;
  for (long s = 0; s < p.span.steps; ++s) {
    // Arpeggios start their figure again on each bar.
    if (s % p.barSteps() == 0)
      arpIndex = 0;
    const char c = p.charAt(inst.name, pattern, s);
    if (c == '.' || c == '-')
      continue;
    if (inst.type == InstrumentType::CHORD || inst.type == InstrumentType::ARP) {
      if (c != 'x' && c != 'X') {
        throw std::runtime_error("section \"" + p.span.section->name + "\", instrument \"" +
                                 inst.name + "\": unknown step '" + std::string(1, c) + "'");
      }
    } else if (std::string("xXoO537").find(c) == std::string::npos) {
      throw std::runtime_error("section \"" + p.span.section->name + "\", bass \"" + inst.name +
                               "\": unknown step '" + std::string(1, c) + "'");
    }
    const long held = p.heldSteps(inst.name, pattern, s);
    NoteEvent e = p.note(s, held, velocityOf(c));
    // Changes only how long the note sounds; its start and its place on the grid stay.
    e.length *= inst.noteLength;
    // The chord is the one at the note's start, so a note held over a bar line does not change.
    const Chord chord = p.chordAt(s);
    if (inst.type == InstrumentType::BASS) {
      e.pitch = bassPitch(p.score, chord, inst.octave, c) + p.span.section->transpose;
      p.out.notes[inst.name].push_back(e);
    } else if (inst.type == InstrumentType::CHORD) {
      for (int pitch : voicing(p.score, chord, inst.octave)) {
        e.pitch = pitch + p.span.section->transpose;
        p.out.notes[inst.name].push_back(e);
      }
    } else {
      std::vector<int> run;
      for (int o = 0; o < inst.arpOctaves; ++o) {
        for (int pitch : voicing(p.score, chord, inst.octave))
          run.push_back(pitch + 12 * o);
      }
      const int n = static_cast<int>(run.size());
      int i = arpIndex++;
      if (inst.arpMode == "down") {
        i = n - 1 - i % n;
      } else if (inst.arpMode == "updown" && n > 1) {
        // Goes up and back without repeating either end: with n = 3 the cycle is 4 long and index
        // 3 becomes 1, giving 0, 1, 2, 1. A single note takes the last branch, as the cycle length
        // here would be 0.
        i %= 2 * n - 2;
        if (i >= n)
          i = 2 * n - 2 - i;
      } else {
        i %= n;
      }
      e.pitch = run[i] + p.span.section->transpose;
      p.out.notes[inst.name].push_back(e);
    }
  }
}

void placeMelody(const Place& p, const Instrument& inst, const std::string& text) {
  const std::vector<MelodyNote> melody = parseMelody(text, p.score.key);
  long period = 0;
  for (const MelodyNote& n : melody)
    period += n.steps;
  // A period of 0 would keep the loop below from ever advancing.
  if (period == 0)
    return;
  for (long start = 0; start < p.span.steps; start += period) {
    long s = start;
    for (const MelodyNote& n : melody) {
      if (s >= p.span.steps)
        break;
      if (!n.rest) {
        // A note that crosses the section's end is cut there, so it does not run into the next
        // section.
        NoteEvent e = p.note(s, std::min<long>(n.steps, p.span.steps - s), 0.8);
        e.length *= inst.noteLength;
        e.pitch =
            12 * (inst.octave + 1) + p.score.key.tonic + n.semitones + p.span.section->transpose;
        p.out.notes[inst.name].push_back(e);
      }
      s += n.steps;
    }
  }
}

void placeRiser(const Place& p) {
  const Section& s = *p.span.section;
  if (s.riserBars < 1)
    return;
  const Instrument* riser = nullptr;
  for (const Instrument& i : p.score.instruments) {
    if (i.type == InstrumentType::RISER && !riser)
      riser = &i;
  }
  if (!riser) {
    throw std::runtime_error("section \"" + s.name + "\" has a riser but no instrument of type " +
                             "riser exists");
  }
  const long bars = std::min(s.riserBars, s.bars);
  // The riser ends with the section: two riser bars in four bars of 16 steps start at 64 - 32 =
  // 32.
  const long first = p.span.steps - bars * p.barSteps();
  p.out.notes[riser->name].push_back(p.note(first, bars * p.barSteps(), 1.0));
}

}  // namespace

Arrangement arrange(const Score& score, int passes) {
  Arrangement out;
  long step = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (const Section& section : score.sections) {
      // The span points into score.sections, so the score must stay alive and unchanged while the
      // arrangement is used.
      out.spans.push_back({&section, step, static_cast<long>(section.bars) * score.stepsPerBar()});
      step += out.spans.back().steps;
    }
  }
  out.totalSteps = step;
  out.musicEnd = stepTime(score, step);
  for (const SectionSpan& span : out.spans) {
    const Place place{score, span, out};
    try {
      for (const Instrument& inst : score.instruments) {
        const auto part = span.section->parts.find(inst.name);
        const std::string pattern =
            part == span.section->parts.end() ? std::string() : part->second;
        // An instrument with only a fill still has to be placed, for the section's last bar.
        if (pattern.empty() && !span.section->fill.count(inst.name))
          continue;
        switch (inst.type) {
          case InstrumentType::MELODY:
            placeMelody(place, inst, pattern);
            break;
          case InstrumentType::BASS:
          case InstrumentType::CHORD:
          case InstrumentType::ARP:
            placePitched(place, inst, cleanPattern(pattern));
            break;
          // Risers follow the section's riserBars, not a pattern; placeRiser handles them once per
          // section.
          case InstrumentType::RISER:
            break;
          default:
            placeDrum(place, inst, cleanPattern(pattern));
        }
      }
      placeRiser(place);
    } catch (const std::invalid_argument& e) {
      // Adds the section's name to parsing errors. The runtime_errors thrown by the placing
      // functions carry it already and pass through.
      throw std::runtime_error("section \"" + span.section->name + "\": " + e.what());
    }
  }
  return out;
}

}  // namespace compose
