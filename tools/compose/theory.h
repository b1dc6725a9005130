// Keys, scale degrees, chords and note names: the little music theory the scores are
// written in. Pitches are MIDI note numbers (60 is middle C, C4).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace compose {

/// A tonic and a seven-note scale, e.g. "A minor", "F# dorian".
struct Key {
  int tonic = 0;                                      ///< pitch class, C = 0
  std::array<int, 7> steps = {0, 2, 4, 5, 7, 9, 11};  ///< semitones of degrees 1..7

  /// Semitones above the tonic of a degree counted from 0 (degree 1 is 0), any octave.
  int semitones(int degreeIndex) const;
};

/// Parses "<tonic> <mode>" with mode major, minor, dorian, mixolydian, harmonic, phrygian;
/// throws std::invalid_argument naming the text when it does not parse.
Key parseKey(const std::string& text);

/// Parses a note name such as "C4", "F#3", "Bb5" into a MIDI pitch; throws on bad text.
int parseNoteName(const std::string& text);

/// A chord of the key: chord tones as semitones above the key's tonic, root first.
struct Chord {
  std::vector<int> tones;
  int root() const { return tones.front(); }
};

/// Parses a chord token: a scale degree 1..7 built as a diatonic triad, with an optional
/// leading "b" (lowered root, major triad), then any of "M" (major third), "m" (minor
/// third), "7" (add the diatonic seventh), "s" (suspended fourth). Throws on bad text.
Chord parseChord(const std::string& token, const Key& key);

/// One note of a melody: degree offset in semitones above the tonic, or a rest.
struct MelodyNote {
  bool rest = false;
  int semitones = 0;  ///< above the tonic of the instrument's octave
  int steps = 2;      ///< sixteenth notes
};

/// Parses a melody such as "5:2 6:2 b7:4 r:4 8:8": scale degree (1..7 in the base octave,
/// 8..14 above, 0 and below under it) with an optional "b"/"#", a colon and the length in
/// sixteenths (2 when left out). Throws naming the bad token.
std::vector<MelodyNote> parseMelody(const std::string& text, const Key& key);

/// Frequency in Hz of a (possibly fractional) MIDI pitch.
double pitchToHz(double pitch);

}  // namespace compose
