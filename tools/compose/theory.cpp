// Keys, chords, melodies and note names of the score format.
#include "tools/compose/theory.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace compose {

// Degree index 0 is the tonic, and negative indexes go below it. Plain division would round toward
// zero, so negative values are shifted to round down: -1 gives octave -1 and degree 6, in major
// -12 + 11 = -1; -7 gives octave -1 and degree 0, or -12.
int Key::semitones(int degreeIndex) const {
  const int octave = degreeIndex >= 0 ? degreeIndex / 7 : -((-degreeIndex + 6) / 7);
  const int degree = degreeIndex - octave * 7;
  return octave * 12 + steps[degree];
}

namespace {

// Returns 0 to 11 with C as 0 and reports in `used` how many characters the name took, so callers
// can judge what follows it.
int parsePitchClass(const std::string& text, std::size_t& used) {
  static const std::map<char, int> NATURAL = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
  if (text.empty() || !NATURAL.count(static_cast<char>(std::toupper(text[0])))) {
    throw std::invalid_argument("not a note name: \"" + text + "\"");
  }
  int pc = NATURAL.at(static_cast<char>(std::toupper(text[0])));
  used = 1;
  // Only the second character can be an accidental, so a leading 'b' is the note B and "bb" is B
  // flat, 10.
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pc += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Wraps the ends of the octave: C flat, -1, becomes 11 and B sharp, 12, becomes 0.
  return (pc + 12) % 12;
}

}  // namespace

Key parseKey(const std::string& text) {
  static const std::map<std::string, std::array<int, 7>> MODES = {
      {"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},
      {"dorian", {0, 2, 3, 5, 7, 9, 10}},   {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
      {"harmonic", {0, 2, 3, 5, 7, 8, 11}}, {"phrygian", {0, 1, 3, 5, 7, 8, 10}}};
  std::istringstream in(text);
  std::string tonic, mode;
  in >> tonic >> mode;
  std::size_t used = 0;
  Key key;
  key.tonic = parsePitchClass(tonic, used);
  // Comparing the lengths refuses extra characters after the tonic: "C4 major" uses one of two. A
  // missing mode leaves an empty word, which is not in the table.
  if (used != tonic.size() || !MODES.count(mode)) {
    throw std::invalid_argument("key \"" + text + "\" is not \"<tonic> <mode>\" (modes: major, " +
                                "minor, dorian, mixolydian, harmonic, phrygian)");
  }
  key.steps = MODES.at(mode);
  return key;
}

int parseNoteName(const std::string& text) {
  std::size_t used = 0;
  const int pc = parsePitchClass(text, used);
  const std::string octave = text.substr(used);
  if (octave.empty() || octave.find_first_not_of("-0123456789") != std::string::npos) {
    throw std::invalid_argument("note \"" + text + "\" has no octave number");
  }
  // Octaves are counted so that C4 is 0 + 12 * 5 = 60 and A4 is 69, the numbering pitchToHz
  // expects.
  return pc + 12 * (std::stoi(octave) + 1);
}

// Tones are semitones above the key's tonic, not absolute notes. In C major "5" has degree index 4
// and gives 7, 11 and 14, that is G, B and D.
Chord parseChord(const std::string& token, const Key& key) {
  std::size_t i = 0;
  const bool flat = !token.empty() && token[0] == 'b';
  if (flat)
    ++i;
  if (i >= token.size() || token[i] < '1' || token[i] > '7') {
    throw std::invalid_argument("chord \"" + token + "\" does not start with a degree 1..7");
  }
  const int degree = token[i++] - '1';
  const int root = key.semitones(degree) - (flat ? 1 : 0);
  // A lowered root lies off the scale, so its chord uses fixed major intervals: "b7" in C major
  // gives 10, 14 and 17.
  int third = flat ? root + 4 : key.semitones(degree + 2);
  int fifth = flat ? root + 7 : key.semitones(degree + 4);
  // Marks the absence of a seventh. A real one is never negative, as the lowest root is -1 and its
  // seventh lies 10 above.
  int seventh = -1;
  bool suspended = false;
  for (; i < token.size(); ++i) {
    switch (token[i]) {
      case 'M':
        third = root + 4;
        break;
      case 'm':
        third = root + 3;
        break;
      case '7':
        // The seventh follows the scale: in major it lies 11 above the root for "17" but 10 above
        // for "57".
        seventh = flat ? root + 10 : key.semitones(degree + 6);
        break;
      case 's':
        suspended = true;
        break;
      default:
        throw std::invalid_argument("chord \"" + token + "\": unknown modifier '" +
                                    std::string(1, token[i]) + "' (use M, m, 7, s)");
    }
  }
  // Degree 7 in major has a diminished fifth. "7M" there gives 11, 15 and 17, and the fifth is
  // raised to 18 to make a plain major chord.
  if (fifth - root == 6 && third - root == 4)
    fifth = root + 7;  // a forced major third
  Chord chord;
  // A suspended chord has the fourth in place of the third, so 's' overrides M and m wherever it
  // stands in the token.
  chord.tones = {root, suspended ? root + 5 : third, fifth};
  if (seventh >= 0)
    chord.tones.push_back(seventh);
  return chord;
}

std::vector<MelodyNote> parseMelody(const std::string& text, const Key& key) {
  std::vector<MelodyNote> notes;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    // Bar lines are for the reader only; the lengths are not checked against them.
    if (token == "|")
      continue;
    MelodyNote note;
    // Without a colon the whole token is the pitch and the note keeps its default length.
    const std::size_t colon = token.find(':');
    std::string pitch = token.substr(0, colon);
    try {
      if (colon != std::string::npos)
        note.steps = std::stoi(token.substr(colon + 1));
      if (pitch == "r") {
        note.rest = true;
      } else {
        int shift = 0;
        if (!pitch.empty() && (pitch[0] == 'b' || pitch[0] == '#')) {
          shift = pitch[0] == '#' ? 1 : -1;
          pitch = pitch.substr(1);
        }
        std::size_t used = 0;
        const int degree = std::stoi(pitch, &used);
        if (used != pitch.size())
          throw std::invalid_argument("trailing text");
        // Degrees count from 1, the index from 0: in major "8" is index 7, or 12 semitones, and
        // "b3" is 4 - 1 = 3.
        note.semitones = key.semitones(degree - 1) + shift;
      }
    } catch (const std::exception&) {
      throw std::invalid_argument("melody note \"" + token + "\" is not <degree>[:<sixteenths>]");
    }
    // This check stands outside the try block so that its message is not replaced by the general
    // one about the format.
    if (note.steps < 1)
      throw std::invalid_argument("melody note \"" + token + "\" has no length");
    notes.push_back(note);
  }
  return notes;
}

double pitchToHz(double pitch) {
  // Pitch 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz. Fractions are
  // allowed and give pitches between the semitones.
  return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
}

}  // namespace compose
